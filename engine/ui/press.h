#pragma once
// Press-and-release behaviour shared by the toolkit's buttons: the press takes the touch focus,
// the object shows it is held while the finger stays on it, and a release on the object acts.

#include "engine/display/display.h"

#include <functional>

namespace engine::ui {

struct PressHandlers {
    std::function<void(bool held)> onHeld; // shows or clears the pressed look
    std::function<void()> onRelease;       // released on the object
};

void attachPress(DisplayObject& object, PressHandlers handlers);

// A themed push button of the given size, centred on its position, with an optional icon
// (see icons.h) left of the caption.
std::shared_ptr<Group> makeButton(const std::string& caption, int icon, double width, double height,
                                  double fontSize, std::function<void()> onRelease);

} // namespace engine::ui
