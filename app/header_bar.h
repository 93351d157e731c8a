#pragma once
// The header bar of every screen below the main menu: the bar picture across the top of the
// physical screen, tinted dark green, the screen's title in the display face, and at its right end
// the help icon that opens a help page as an overlay.

#include "engine/display/display.h"

#include <functional>
#include <memory>
#include <string>

// The screens lay out their content below this.
constexpr double HEADER_HEIGHT = 100;

// A title wider than the room between the corner buttons is shrunk to fit. The help page opens
// with the title HELP + " - " + `helpWords`; while `helpIgnored` answers true, touches on the icon
// do nothing. Without a help page the bar has no icon.
std::shared_ptr<engine::Group> addHeaderBar(engine::Group& view, const std::string& title,
                                            const std::string& helpPage = "",
                                            const std::string& helpWords = "",
                                            std::function<bool()> helpIgnored = {});
