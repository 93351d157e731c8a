#pragma once
// What a frame of the display tree looks like, as bytes: everything the canvas reads to draw it
// (transforms, alpha, tint, visibility, texts, pictures, colours, the order of children) and
// nothing else. Two trees with equal appearances draw the same frame, so the loop compares the
// appearance with the last one shown instead of asking every writer of a field to report it.

#include "engine/display/stage.h"

#include <string>

namespace engine {

// Replaces `out` with the appearance of the stage laid into `area`; objects that are hidden or
// fully transparent count only as such, whatever they hold.
void describeAppearance(Stage& stage, const ContentArea& area, std::string& out);

} // namespace engine
