/*
 * Acts as the ad network by way of one Module record. init fills the record, show draws the banner
 * or reports a failed interstitial, and deliver passes the outcome to the listener through a
 * zero-delay timer. Until init has run, show does nothing. drop replaces the whole record, which
 * brings the module back to that state.
 */
#include "ads/ad_layer.h"

#include "app/constants.h"
#include "app/globals.h"
#include "app/screen_kit.h"
#include "app/screen_kit_setup.h"

#include "engine/anim/stash.h"
#include "engine/display/display.h"
#include "engine/runtime.h"

#include <vector>

namespace adlayer {

namespace {

const std::string BANNER_NAME = "adBanner";

struct Module {
    bool initialised = false;
    AdListener listener;
    // Weak, because the stage holds the banner; once it has expired, show builds a new one.
    engine::Weak<engine::Group> banner;
    // Keeps its value after hide; only drop sets it back to 0.
    double deliveredHeight = 0;
    engine::Stash pending;
};

Module& module() {
    static Module m;
    return m;
}

// Delivered from the event loop, as an ad network's answers are.
void deliver(AdEvent event) {
    auto& m = module();
    // The listener is looked up when the timer fires, not when the event is made, so a listener
    // replaced in between gets the event.
    m.pending.keep(engine::performWithDelay(0, [event] {
        if (module().listener) module().listener(event);
    }));
}

std::shared_ptr<engine::Group> makeBanner(double x, double y) {
    auto banner = engine::runtime().stage().top()->add<engine::Group>();
    banner->name = BANNER_NAME;
    // With x = 0 the bar starts at -visakX and, being screenWidth + 2 * visakX wide, ends at
    // screenWidth + visakX.
    banner->x = x - Global.visakX;
    banner->y = y - Global.visakY;
    double width = Global.screenWidth + 2 * Global.visakX;
    auto bar = banner->add<engine::Rect>(width, BANNER_HEIGHT);
    bar->setAnchor(0, 0);
    bar->fill = color(12, 40, 24);
    bar->stroke = color(200, 170, 80);
    bar->strokeWidth = 2;
    auto title = createText(banner.get(), KELDA, 26, FONT7, width / 2, BANNER_HEIGHT / 2);
    title->color = color(255, 215, 0);
    // A banner takes the touches that land on it, as a native one does.
    banner->addTouchListener([](engine::TouchEvent&) { return true; });
    return banner;
}

} // namespace

void init(const std::string&, const std::string&, AdListener listener) {
    auto& m = module();
    m.initialised = true;
    m.listener = std::move(listener);
}

bool isInitialised() {
    return module().initialised;
}

void show(AdType type, const std::string&, double x, double y) {
    auto& m = module();
    if (!m.initialised) return;
    if (type == AdType::Interstitial) {
        deliver({AdType::Interstitial, true, "No ad network is reachable from this desktop."});
        return;
    }
    // The position counts only when a banner is built; a living one stays where it is, even when x
    // and y differ.
    if (m.banner.expired()) m.banner = makeBanner(x, y);
    m.deliveredHeight = BANNER_HEIGHT;
    deliver({AdType::Banner, false, ""});
}

void hide() {
    if (auto banner = module().banner.lock()) banner->removeSelf();
}

double height() {
    return module().deliveredHeight;
}

void drop() {
    // Must come before the reset, which discards the only reference by which hide finds the
    // banner.
    hide();
    auto& m = module();
    m = Module{}; // its stash stops the pending deliveries
}

} // namespace adlayer
