#pragma once
// Names of keys as the game sees them; Escape is the back key.

#include "engine/backend/backend.h"

#include <SDL_events.h>
#include <SDL_keycode.h>

#include <optional>
#include <string>

namespace engine {
std::string keyName(SDL_Keycode key);
// The key event a key press or release of the window is for the game; none for other events and
// for keys the game has no name for.
std::optional<KeyEvent> keyEventFrom(const SDL_Event& event);
} // namespace engine
