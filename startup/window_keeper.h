#pragma once
// The window's place kept over a restart in the game's settings: restored at start, fitted onto
// the displays there are then, and stored each time the window comes to rest somewhere new, so
// that a crash loses at most the last moment of moving it.

#include "engine/backend/backend.h"
#include "engine/platform/window_place.h"

#include <optional>

// Below this the screens' buttons and texts grow too small to use: three quarters of the
// logical screen.
inline constexpr engine::MinimumSize WINDOW_MINIMUM{720, 480};

// The place stored last; none before the window was first moved or resized.
std::optional<engine::WindowPlace> keptWindowPlace();
// Puts the window where it was kept, as far as the displays allow.
void restoreWindowPlace();
// From now on, each new place is stored once the window has rested there a moment.
void followWindowPlace();
// Stores a place the window is still resting at before its moment is up (at exit).
void storeWindowPlaceNow();
// F11 takes the window to full screen and back, as on other desktop programs.
bool fullscreenKeyHandler(const engine::KeyEvent& event);
