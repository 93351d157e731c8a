#include "app/screen_kit_setup.h"

// The bitmap-font renderer arrives with the screen kit; the TTF faces are opened on first use by
// the engine.
void registerFonts() {}
void registerBitmapFont() {}
