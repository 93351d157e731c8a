# The two Debian packages, one per install component: brindle-freecell (the game) and
# brindle-server (the server and its systemd units). Their library dependencies come from
# dpkg-shlibdeps; what the programs need besides libraries is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brindle-freecell)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${BRINDLE_MAINTAINER_NAME}")
set(CPACK_PACKAGE_CONTACT "${BRINDLE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL game)
if(TARGET brindle-server)
  list(APPEND CPACK_COMPONENTS_ALL server)
endif()

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${BRINDLE_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME brindle-freecell)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
# The two faces the game links to (packaging/CMakeLists.txt).
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-liberation, fonts-leckerli-one")
# Its online parts talk to http://127.0.0.1:8080/ unless the settings name another server.
set(CPACK_DEBIAN_GAME_PACKAGE_SUGGESTS brindle-server)
set(CPACK_COMPONENT_GAME_DESCRIPTION "FreeCell solitaire with online challenges and leaderboards
FreeCell is played with one deck, all cards face up in eight columns, with
four free cells and four home cells above them. Drag a card and the ordered
run on it, or click it to send it home or to a free cell.
.
Besides quick games against the clock, the game offers timed online
challenges against another player on the same deal with ratings,
leaderboards for the world and for each country, player accounts, and table
backgrounds and card backs to choose from. The online parts talk to a
brindle-server.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME brindle-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "adduser")
set(CPACK_COMPONENT_SERVER_DESCRIPTION "game server of Brindle FreeCell Solitaire
Serves the online challenge, the player accounts, the leaderboards and the
list of promoted games to brindle-freecell over HTTP form posts.
.
The unit brindle-server.service runs one server on an SQLite file in
/var/lib/brindle-server, listening on 127.0.0.1:8080; it is enabled and
started on install. For more players, the template brindle-server@.service
runs one server per port on a PostgreSQL database they share, set in
/etc/brindle-server/brindle-server.env.")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
  ${CMAKE_CURRENT_SOURCE_DIR}/debian/brindle-server/postinst
  ${CMAKE_CURRENT_SOURCE_DIR}/debian/brindle-server/prerm
  ${CMAKE_CURRENT_SOURCE_DIR}/debian/brindle-server/postrm
  ${CMAKE_CURRENT_BINARY_DIR}/debian/brindle-server/conffiles)

include(CPack)
