#pragma once
// What the account screens share on screen: the footer line of the custom accounts, their
// buttons and their fades.

#include "engine/display/display.h"

#include <functional>

#include <memory>
#include <string>

// The promise of the custom accounts, in FONT7 white, `fromBottom` above the bottom.
inline const std::string NO_SPAM_FOOTER = "No Spam / No activation mail / For this game only";
std::shared_ptr<engine::Text> addFooter(engine::Group& view, double size, double fromBottom);

// A 400 x 100 button at alpha 0.7 with its caption in size 60, its top-left corner at (x, y): the
// press takes the focus, comes to the front and clicks; the release acts.
std::shared_ptr<engine::Group> addFormButton(engine::Group& view, const std::string& caption,
                                             const std::string& image, double x, double y,
                                             std::function<void()> action, double rotation = 0);

// Goes to a scene with a fade.
void fadeTo(const std::string& scene, int ms);

// Shrinks the text, both ways alike, when it is wider than `width` on screen.
void shrinkToWidth(engine::Text& text, double width);
