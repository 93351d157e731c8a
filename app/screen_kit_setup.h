#pragma once
// Start-up steps of the screen kit: the fonts, the bitmap font "FONT2" and the widget theme.

#include <string>

inline const std::string FONT5 = "ARIALN.ttf";
inline const std::string FONT7 = "sing.ttf";

void registerFonts();
void registerBitmapFont();
void loadWidgetTheme();
