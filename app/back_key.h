#pragma once
// The hardware back key: each screen registers its back action from its create step; the action
// runs once per press, on release, and never while a screen is being built.

#include "engine/backend/backend.h"

#include <functional>

// Makes `action` the current back action and marks the screen as being built.
void androidKeyInit(std::function<void()> action);
// The current back action, so that an overlay can hand it back to the screen under it.
std::function<void()> currentBackAction();
// A layer above every screen (the list of the maker's other games) takes the back key while it
// shows, whatever screen is built or entered under it; an empty action gives the key back to the
// screen.
void setLayerBackAction(std::function<void()> action);
// Answers whether the key event was handled; unhandled ones get the platform's default.
bool androidKeyHandler(const engine::KeyEvent& event);
// Forgets the action and any half-finished press (exit, tests).
void resetBackKey();
