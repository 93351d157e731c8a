#pragma once
// Start-up steps of the screen kit: the fonts and the bitmap font "FONT2".

#include <string>

inline const std::string FONT5 = "ARIALN.ttf";
inline const std::string FONT7 = "sing.ttf";

void registerFonts();
void registerBitmapFont();
