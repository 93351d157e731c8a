# Where the server's systemd units and settings go below an install prefix, and installing them
# there. `cmake --install` runs the installing part, so the paths come from the prefix it is given
# (`--prefix DIR` keeps everything below DIR) and the units name the program installed with them.

# Below /usr they go where the system looks for them; below any other prefix, into that prefix.
function(brindle_server_dirs prefix sysconfdir units_var settings_var)
  if(prefix STREQUAL "/usr")
    set(${units_var} /lib/systemd/system PARENT_SCOPE)
    set(${settings_var} /etc/brindle-server PARENT_SCOPE)
  else()
    set(${units_var} ${prefix}/lib/systemd/system PARENT_SCOPE)
    set(${settings_var} ${prefix}/${sysconfdir}/brindle-server PARENT_SCOPE)
  endif()
endfunction()

# Fills the units in for CMAKE_INSTALL_PREFIX in `staging`, then installs them and the settings
# from `source` (deploy/systemd). A macro, so that the files land in the install manifest.
macro(brindle_install_server_units source staging bindir sysconfdir)
  if(NOT IS_ABSOLUTE "${CMAKE_INSTALL_PREFIX}")
    message(FATAL_ERROR "The server's units name their program by its full path: install with an "
                        "absolute prefix, not ${CMAKE_INSTALL_PREFIX}")
  endif()
  brindle_server_dirs("${CMAKE_INSTALL_PREFIX}" "${sysconfdir}" brindle_unit_dir
                      BRINDLE_SERVER_SETTINGS_DIR)
  set(BRINDLE_SERVER_PROGRAM "${CMAKE_INSTALL_PREFIX}/${bindir}/brindle-server")
  file(READ "${source}/service-hardening.inc" BRINDLE_SERVER_SERVICE_COMMON)
  foreach(brindle_unit brindle-server.service brindle-server@.service)
    configure_file("${source}/${brindle_unit}.in" "${staging}/${brindle_unit}" @ONLY)
  endforeach()
  file(INSTALL "${staging}/brindle-server.service" "${staging}/brindle-server@.service"
    DESTINATION "${brindle_unit_dir}")
  # It will hold the database password: for root only.
  file(INSTALL "${source}/brindle-server.env" DESTINATION "${BRINDLE_SERVER_SETTINGS_DIR}"
    PERMISSIONS OWNER_READ OWNER_WRITE)
  file(INSTALL "${source}/promoted-games.json" DESTINATION "${BRINDLE_SERVER_SETTINGS_DIR}")
endmacro()
