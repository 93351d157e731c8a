/*
 * Gives the account screens their common footer, buttons and fades. The footer is fitted to the
 * screen by shrinkToWidth, which other screens also call for their own texts and which only ever
 * makes a text smaller.
 */
#include "accounts/screen_frame.h"

#include "app/constants.h"
#include "app/globals.h"
#include "app/pressable.h"
#include "app/screen_kit.h"
#include "app/screen_kit_setup.h"
#include "app/sound.h"

namespace {
constexpr double FOOTER_MARGIN = 10;
} // namespace

std::shared_ptr<engine::Text> addFooter(engine::Group& view, double size, double fromBottom) {
    auto footer = createText(&view, NO_SPAM_FOOTER, size, FONT7, Global.screenWidth / 2,
                             Global.screenHeight - fromBottom, Align::Center, "W");
    // The stretched script face runs past a narrow screen's edges at the larger size.
    shrinkToWidth(*footer, Global.screenWidth - 2 * FOOTER_MARGIN);
    return footer;
}

void shrinkToWidth(engine::Text& text, double width) {
    // The width on screen includes the scale already set: a text 500 wide at xScale 1.2 shows 600.
    // For a limit of 300 both scales are then halved, xScale to 0.6, which keeps the proportions;
    // a text that fits is left alone.
    double shown = text.width * text.xScale;
    if (shown <= width) return;
    text.xScale *= width / shown;
    text.yScale *= width / shown;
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
