# The desktop portal's file chooser is reached over D-Bus through GIO.
pkg_check_modules(GIO REQUIRED IMPORTED_TARGET gio-2.0)
target_link_libraries(engine PRIVATE PkgConfig::GIO)

# Background work runs on threads of its own (background.cpp).
find_package(Threads REQUIRED)
target_link_libraries(engine PUBLIC Threads::Threads)
