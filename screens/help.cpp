#include "screens/help.h"

#include "app/back_key.h"
#include "app/constants.h"
#include "app/device.h"
#include "app/globals.h"
#include "app/header_bar.h"
#include "app/html_view.h"
#include "app/pressable.h"
#include "app/screen_kit.h"
#include "app/sound.h"

namespace {

constexpr engine::Millis FADE_IN_DELAY_MS = 200;
constexpr engine::Millis FADE_IN_MS = 500;
constexpr engine::Millis CLOSE_FADE_MS = 500;
constexpr double BACK_SIZE = 100;

// The page under the text: the pages are written light on dark, and whatever screen the help
// opens over must not show through them.
void addPage(engine::Group& screen) {
    auto page = screen.add<engine::Rect>(Global.screenWidth, Global.screenHeight);
    page->name = "help page";
    page->setAnchor(0, 0);
    page->fill = color(12, 44, 20);
    page->coversScreen = true;
    page->isHitTestable = true;
    // It takes the touches that would otherwise reach the screen underneath.
    page->addTouchListener([](engine::TouchEvent&) { return true; });
}

} // namespace

void Help::create(engine::Group& screen, const engine::SceneParams& params) {
    isOverlay_ = engine::param<bool>(params, "isOverlay", false);
    if (isOverlay_) underneathBack_ = currentBackAction();
    androidKeyInit([this] { back(); });
    addPage(screen);
    addHeaderBar(screen, engine::param<std::string>(params, "title", HELP));
    addBackButton(screen);
    webView_ = showHTML(engine::param<std::string>(params, "url", ""),
                        engine::param<std::string>(params, "anchor", ""));
    webView_->onStartedLoading = [this](const std::string&) { fadeIn(); };
    fadeIn();
}

void Help::enter(const engine::SceneParams&) {
    isCreateScene = false;
    if (!isOverlay_) engine::scenes().removeHidden();
}

void Help::exit() {
    fade_.cancel();
}

void Help::destroy() {
    Global.overlayOn = 0;
    if (webView_) webView_->removeSelf();
    webView_.reset();
}

void Help::addBackButton(engine::Group& screen) {
    auto button = screen.add<engine::Image>(BACK_BUTTON, BACK_SIZE, BACK_SIZE);
    button->name = "back";
    button->x = BACK_SIZE / 2 - Global.visakX;
    button->y = BACK_SIZE / 2 - Global.visakY;
    makePressable(*button, Sound.sndClick[2], [this] { back(); });
}

void Help::fadeIn() {
    // Loading can start during a fade, so the running tween goes first; two of them would drive
    // the same alpha.
    fade_.cancel();
    webView_->alpha = 0;
    fade_ = engine::tweenTo(
        webView_,
        {{{engine::Prop::Alpha, 1}}, FADE_IN_MS, FADE_IN_DELAY_MS, engine::Easing::Linear, {}});
}

void Help::back() {
    // A second press during the closing fade would otherwise start another transition.
    if (closing_) return;
    // The development simulator's web view keeps no history worth walking.
    if (!device.isSimulator && webView_ && webView_->canGoBack()) {
        webView_->back();
        return;
    }
    close();
}

void Help::close() {
    closing_ = true;
    fade_.cancel();
    if (webView_) webView_->removeSelf();
    webView_.reset();
    if (!isOverlay_) {
        std::string previous = engine::scenes().previousName();
        engine::scenes().gotoScene(previous.empty() ? SCENE_MAIN_MENU : previous,
                                   {ANIM_FADE, CLOSE_FADE_MS, {}});
        return;
    }
    // The screen underneath is as it was: its back key acts again.
    androidKeyInit(underneathBack_);
    isCreateScene = false;
    engine::scenes().hideOverlay(ANIM_FADE, CLOSE_FADE_MS);
}
