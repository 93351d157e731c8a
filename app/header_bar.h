#pragma once
// The header bar of the list screens: the bar picture across the top of the screen, the title,
// and at its right end the help icon that opens a help page as an overlay.

#include "engine/display/display.h"

#include <functional>
#include <memory>
#include <string>

// The help page opens with the title HELP + " - " + `helpWords`; while `helpIgnored` answers
// true, touches on the icon do nothing. Without a help page the bar has no icon.
std::shared_ptr<engine::Group> addHeaderBar(engine::Group& view, const std::string& title,
                                            const std::string& helpPage = "",
                                            const std::string& helpWords = "",
                                            std::function<bool()> helpIgnored = {});
