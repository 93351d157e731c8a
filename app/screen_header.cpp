/*
 * Builds a plain header of picture and title; the title is not fitted to the width, so its length
 * is up to the caller.
 */
#include "app/screen_header.h"

#include "app/constants.h"
#include "app/globals.h"
#include "app/screen_kit.h"
#include "app/screen_kit_setup.h"

namespace {

constexpr double TITLE_SIZE = 80;
constexpr double TITLE_Y = 48;

} // namespace

std::shared_ptr<engine::Group> createHeader(engine::Group& parent, const std::string& title) {
    double w = Global.screenWidth;
    auto bar = parent.add<engine::Group>();
    auto picture = bar->add<engine::Image>(HEADER, w + 2 * Global.visakX, HEADER_HEIGHT);
    picture->setAnchor(0.5, 0);
    picture->x = w / 2;
    // Picture and caption both move up by the top margin, which keeps the title 48 below the
    // physical edge.
    picture->y = -Global.visakY;
    picture->tint = color(10, 50, 10);
    auto caption = createText(bar.get(), title, TITLE_SIZE, FONT7, w / 2, TITLE_Y - Global.visakY);
    caption->color = {0.92, 0.92, 0.92, 1};
    return bar;
}
