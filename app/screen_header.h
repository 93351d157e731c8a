#pragma once
// The header bar of the side screens: the bar picture across the top of the physical screen,
// tinted dark green, with the screen's title in the display face.

#include "engine/display/display.h"

#include <memory>
#include <string>

constexpr double HEADER_HEIGHT = 100;

std::shared_ptr<engine::Group> createHeader(engine::Group& parent, const std::string& title);
