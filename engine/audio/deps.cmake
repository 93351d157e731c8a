pkg_check_modules(MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
target_link_libraries(engine PUBLIC PkgConfig::MIXER)
