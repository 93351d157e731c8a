#pragma once
// The house button behaviour for any display object: the press takes the touch focus, shrinks the
// object to 0.95 and plays its click; a release while it still holds the focus acts.

#include "app/sound.h"

#include "engine/backend/backend.h"
#include "engine/display/display.h"

#include <functional>

// How a press shows: the usual shrink, or (where a screen says so) coming to the front instead.
struct PressFeel {
    bool shrinks = true;
    bool toFront = false;
};

// `ignored`, when given and true at the press, refuses the press altogether (no click, no focus).
void makePressable(engine::DisplayObject& object, const SoundHandle& sound,
                   std::function<void()> action, std::function<bool()> ignored = {},
                   PressFeel feel = {});

// Buttons by keys: Tab (Shift+Tab back) walks a focus ring over the pressable objects that show
// on the screen, in reading order; Enter or Space presses the one in the ring, as a touch would.
// While a window is open only its own pressables are walked. A touch on a pressable hides the
// ring. Answers whether the key was handled.
bool pressableKeyHandler(const engine::KeyEvent& event);
