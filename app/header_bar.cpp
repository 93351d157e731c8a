#include "app/header_bar.h"

#include "app/constants.h"
#include "app/globals.h"
#include "app/pressable.h"
#include "app/screen_kit.h"
#include "app/screen_kit_setup.h"

#include "engine/scene/scene.h"

#include <algorithm>

namespace {

constexpr double TITLE_SIZE = 80;
constexpr double TITLE_Y = 48;
constexpr double TITLE_BOTTOM_MARGIN = 4, TITLE_MAX_LIFT = 8;
constexpr double HELP_SIZE = 100;
constexpr engine::Millis HELP_FADE_MS = 200;

} // namespace

std::shared_ptr<engine::Group> addHeaderBar(engine::Group& view, const std::string& title,
                                            const std::string& helpPage,
                                            const std::string& helpWords,
                                            std::function<bool()> helpIgnored) {
    double w = Global.screenWidth;
    auto bar = view.add<engine::Group>();
    auto picture = bar->add<engine::Image>(HEADER, w + 2 * Global.visakX, HEADER_HEIGHT);
    picture->setAnchor(0.5, 0);
    picture->x = w / 2;
    picture->y = -Global.visakY;
    picture->tint = color(10, 50, 10);
    auto caption = createText(bar.get(), title, TITLE_SIZE, FONT7, w / 2, TITLE_Y - Global.visakY);
    caption->color = {0.92, 0.92, 0.92, 1};
    // A long title stays clear of the corner buttons.
    double room = w - 2 * (HELP_SIZE + 20);
    double fit = std::min(1.0, room / (caption->width * caption->xScale));
    // The script's descenders stay on the bar: the line is lifted a little (its ascent has room
    // to spare above the capitals), and shrunk about its middle for what is left.
    double halfLine = caption->height * caption->yScale * fit / 2;
    double lowest = HEADER_HEIGHT - TITLE_BOTTOM_MARGIN;
    double lift = std::clamp(TITLE_Y + halfLine - lowest, 0.0, TITLE_MAX_LIFT);
    caption->y -= lift;
    fit *= std::min(1.0, (lowest - (TITLE_Y - lift)) / halfLine);
    caption->xScale *= fit;
    caption->yScale *= fit;
    if (helpPage.empty()) return bar;

    auto help = bar->add<engine::Image>(INFO2, HELP_SIZE, HELP_SIZE);
    help->name = INFO2;
    help->x = w + Global.visakX - HELP_SIZE / 2;
    help->y = HELP_SIZE / 2 - Global.visakY;
    std::string helpTitle = HELP + " - " + helpWords;
    makePressable(
        *help, Sound.sndClick[1],
        [helpPage, helpTitle] {
            engine::scenes().showOverlay(SCENE_HELP, {ANIM_FADE,
                                                      HELP_FADE_MS,
                                                      {{"url", helpPage},
                                                       {"title", helpTitle},
                                                       {"isOverlay", true},
                                                       {"needBackGround", true}}});
            Global.overlayOn = 1;
        },
        std::move(helpIgnored));
    return bar;
}
