# The desktop portal's file chooser is reached over D-Bus through GIO.
pkg_check_modules(GIO REQUIRED IMPORTED_TARGET gio-2.0)
target_link_libraries(engine PRIVATE PkgConfig::GIO)
