#pragma once
// Native alerts: a title, a message and a row of buttons, drawn in the stage's alert layer above
// everything else. While one is shown, no touch reaches anything below it.

#include "engine/display/display.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::ui {

// The callback gets the pressed button's number, from 1, after the alert has closed.
std::shared_ptr<Group> showAlert(const std::string& title, const std::string& message,
                                 const std::vector<std::string>& buttons = {"OK"},
                                 std::function<void(int)> onButton = {});
int alertsShown();

} // namespace engine::ui
