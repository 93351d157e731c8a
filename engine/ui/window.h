#pragma once
// Modal confirm windows: a titled panel with a caption and a row of buttons, above the current
// screen, that blocks every touch below it until it is destroyed. Windows are found by name.

#include "engine/display/display.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::ui {

struct WindowButton {
    std::string caption;
    int icon = 0; // see icons.h; 0 = none
};

struct ConfirmOptions {
    std::string name;
    std::string title;
    std::string caption;
    std::vector<WindowButton> buttons;
    double scale = 1; // multiplies the theme's sizes
    // Of the screen: "65%", or content units. An empty height fits the caption.
    std::string width = "65%";
    std::string height;
    // Called with the pressed button's number, from 1. The window stays open until destroyed.
    std::function<void(int)> onPress;
};

// Shows the window in the stage's top layer. A window of the same name is replaced. Its buttons
// are also pressed by keys: Tab, Left and Right choose one (framed), Enter or Space presses it.
std::shared_ptr<Group> showConfirm(const ConfirmOptions& options);
std::shared_ptr<Group> findWindow(const std::string& name);
// Returns whether a window of that name was open.
bool destroyWindow(const std::string& name);

} // namespace engine::ui
