#pragma once
// Names of keys as the game sees them; Escape is the back key.

#include <SDL_keycode.h>

#include <string>

namespace engine {
std::string keyName(SDL_Keycode key);
}
