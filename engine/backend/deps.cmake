# letters the game's own faces lack are drawn by an installed face found through fontconfig
pkg_check_modules(FONT_FALLBACK REQUIRED IMPORTED_TARGET fontconfig libutf8proc)
target_link_libraries(engine PUBLIC PkgConfig::FONT_FALLBACK)
# pictures turned afresh each frame are composited into a software target with pixman
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
target_link_libraries(engine PUBLIC PkgConfig::PIXMAN)
