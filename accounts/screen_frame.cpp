#include "accounts/screen_frame.h"

#include "app/constants.h"
#include "app/globals.h"
#include "app/pressable.h"
#include "app/screen_kit.h"
#include "app/screen_kit_setup.h"
#include "app/sound.h"

namespace {
constexpr double HEADER_HEIGHT = 100;
constexpr double TITLE_Y = 48;
constexpr double TITLE_SIZE = 80;
constexpr double FOOTER_MARGIN = 10;
} // namespace

void addHeaderBar(engine::Group& view, const std::string& title) {
    double w = Global.screenWidth;
    auto header = view.add<engine::Image>(HEADER, w + 2 * Global.visakX, HEADER_HEIGHT);
    anchor::TopCenter(*header);
    header->x = w / 2;
    header->tint = color(10, 50, 10);
    auto text = createText(&view, title, TITLE_SIZE, FONT7, w / 2, TITLE_Y);
    text->color = {0.92, 0.92, 0.92, 1};
}

std::shared_ptr<engine::Text> addFooter(engine::Group& view, double size, double fromBottom) {
    auto footer = createText(&view, NO_SPAM_FOOTER, size, FONT7, Global.screenWidth / 2,
                             Global.screenHeight - fromBottom, "", "W");
    // The stretched script face runs past a narrow screen's edges at the larger size.
    double room = Global.screenWidth - 2 * FOOTER_MARGIN;
    double shown = footer->width * footer->xScale;
    if (shown > room) {
        footer->xScale *= room / shown;
        footer->yScale *= room / shown;
    }
    return footer;
}

std::shared_ptr<engine::Group> addFormButton(engine::Group& view, const std::string& caption,
                                             const std::string& image, double x, double y,
                                             std::function<void()> action, double rotation) {
    auto button = createButton(caption, 400, 100, 60, image, 0.7, false, rotation, rotation);
    button->name = caption;
    button->x = x;
    button->y = y;
    view.insert(button);
    makePressable(*button, Sound.sndClick[1], std::move(action), {}, {false, true});
    return button;
}

void fadeTo(const std::string& scene, int ms) {
    engine::scenes().gotoScene(scene, {ANIM_FADE, ms, {}});
}
