#include "screens/main_menu.h"

#include "accounts/my_facebook.h"
#include "accounts/session.h"
#include "ads/my_ads.h"
#include "app/back_key.h"
#include "app/constants.h"
#include "app/flags.h"
#include "app/globals.h"
#include "app/message_box.h"
#include "app/pressable.h"
#include "app/screen_kit.h"
#include "app/shared.h"
#include "app/sound.h"
#include "game/quick_deals.h"
#include "online/offline_games.h"
#include "online/open_leaderboard.h"
#include "screens/cross_promotion.h"
#include "screens/daily_deal.h"
#include "screens/deal_chooser.h"
#include "screens/menu_particles.h"
#include "screens/rate_prompt.h"
#include "storage/mirrors.h"
#include "storage/rows.h"

#include "engine/platform/random.h"
#include "engine/runtime.h"

namespace {

using engine::Easing;
using engine::Prop;

constexpr engine::Millis BUILD_DELAY_MS = 1000;
constexpr engine::Millis FIRST_PARTICLES_MS = 3000;
constexpr engine::Millis BACKGROUND_SHOW_MS = 500;
constexpr engine::Millis POP_IN_MS = 500;
constexpr engine::Millis CHOOSER_FADE_MS = 100;
constexpr engine::Millis SIDE_FADE_MS = 250;
constexpr engine::Millis LOGIN_FADE_MS = 500;
constexpr double ICON_SIZE = 90;
// Gives a delay of 500 - 400 = 100 ms in addButton, so the chooser's buttons pop in just as its
// 100 ms fade ends.
constexpr int CHOOSER_ORDER = -2;

// The menu on show; the global steps act on it.
MainMenu* shownMenu = nullptr;

void go(const std::string& scene, engine::Transition effect, engine::Millis time,
        engine::SceneParams params = {}) {
    engine::scenes().gotoScene(scene, {effect, time, std::move(params)});
}

// The message box of a feature that needs a connection; true when there is none.
bool refusedOffline(const std::string& title) {
    if (isNetworkOn()) return false;
    msgBox(title, NO_NET + "?", OK);
    return true;
}

// Where the player goes once known, after the login screens otherwise.
void checkSessionThen(const std::function<void()>& notLoggedIn) {
    parseCheckSession(
        [] {
            afterLogin();
            // Where the login leads cannot open, nothing would take the overlay away.
            if (engine::scenes().currentName() == SCENE_MAIN_MENU) removeLoading();
        },
        [notLoggedIn] {
            removeLoading();
            notLoggedIn();
        });
}

void openChallenge() {
    if (refusedOffline(PLAY_CHALLENGE)) return;
    Global.loginScene = SCENE_MAIN_MENU;
    Global.actionAfterLogin = 1;
    showLoading("LOADING...", {}, true);
    checkSessionThen(
        [] { go(noFacebook ? SCENE_LOGIN_CUSTOM : SCENE_LOGIN_MENU, ANIM_FADE, LOGIN_FADE_MS); });
}

void openInfoPage() {
    std::string page = noOnline ? "html/contactNoOnline" : "html/contact";
    go(SCENE_HELP, ANIM_SLIDE_DOWN, 500, {{"url", page}});
}

// 2 the score board, 1 the challenge board, 3 the day's board.
void openBoard(int board) {
    Global.loginScene = SCENE_MAIN_MENU;
    Global.actionAfterLogin = loginActionFor(board);
    Global.leaderboard = board;
    showLoading();
    checkSessionThen([] { go(SCENE_LEADERBOARD, ANIM_FADE, LOGIN_FADE_MS); });
}

// The image is held by reference, so an entry must name a string that outlives the static table; a
// temporary would dangle.
struct MenuIcon {
    const std::string& image;
    std::function<bool()> shown;
};

const std::vector<MenuIcon>& iconTable() {
    static const std::vector<MenuIcon> icons = {
        {BUTTON_SETTINGS, [] { return true; }},
        {BUTTON_INFO, [] { return true; }},
        {BUTTON_SHARE, [] { return !noOnline && !noShare && !noFacebook && !shareLink().empty(); }},
        {BUTTON_ACHIEVEMENTS, [] { return !noOnline; }},
        {BUTTON_MORE_FREE_GAMES, [] { return !noOnline && !noWall; }},
        {BUTTON_RATE,
         [] { return info[INFO_RATED] == 0 && info[INFO_ENTER] > 3 && !noRate && canRate(); }},
        {BUTTON_REMOVE_ADS, [] { return shopSettings[SHOP_AD_FREE].value == 0 && !noCoins; }},
    };
    return icons;
}

} // namespace

std::vector<std::string> menuIcons() {
    std::vector<std::string> icons;
    for (const auto& icon : iconTable())
        if (icon.shown()) icons.push_back(icon.image);
    return icons;
}

// Spreads four or more icons over three quarters of the width: 7 icons on a screen 1120 wide stand
// 840 / 7 = 120 apart. Fewer keep a fixed step of 105, which also keeps a count of 0 out of the
// division.
double menuIconStep(int count) {
    if (noOnline || count < 4) return 105;
    return 0.75 * Global.screenWidth / count;
}

namespace {

// The menu's back action: there is nothing before the menu.
void quitGame() {
    engine::runtime().requestExit(0);
}

} // namespace

void leaderboardChoose() {
    if (shownMenu) shownMenu->chooseLeaderboard();
}

void animateParticles() {
    if (shownMenu) shownMenu->particleStep();
}

void MainMenu::create(engine::Group& screen, const engine::SceneParams&) {
    androidKeyInit(quitGame);
    // Until the shared background shows, a copy of it in the menu does from the first frame, so
    // the window is never black while the menu waits to build.
    if (globalBackGround.expired()) {
        auto standIn = createBackgroudMeni();
        screen.insert(0, standIn);
        standInBackground_ = standIn;
    }
    shownMenu = this;
    particleInit2();
    stash_.keep(engine::performWithDelay(BUILD_DELAY_MS, [this] { build(); }));
    stash_.keep(engine::performWithDelay(FIRST_PARTICLES_MS, [] { animateParticles(); }));
}

void MainMenu::enter(const engine::SceneParams&) {
    isCreateScene = false;
    engine::scenes().removeHidden();
    if (!noRate) myRate::maybeShow();
    playMenuMusic();
    // The next random quick game begins at once on a deal already judged.
    judgeNextDealAhead();
    if (me.send) {
        me.send = false;
        scoreGame(me.gameID, me.bankroll, me.hands, me.id.value_or(""), false, true);
    }
    if (!noOnline) catchUpDailyDeal();
}

void MainMenu::exit() {
    clearLocalTransitionsStash(stash_);
    // A new menu may already have been created and have taken the pointer before this one exits.
    // The pointer and the particles are then the new menu's and must be left to it.
    if (shownMenu != this) return;
    shownMenu = nullptr;
    particleCleanUp2();
}

void MainMenu::build() {
    double w = Global.screenWidth, h = Global.screenHeight;
    if (globalBackGround.expired()) {
        auto background = createBackgroudMeni();
        background->alpha = 0;
        background->toBack();
        globalBackGround = background;
        engine::Weak<engine::Image> shown = background;
        stash_.keep(engine::performWithDelay(BACKGROUND_SHOW_MS, [shown, this] {
            if (auto picture = shown.lock()) picture->alpha = 1;
            if (auto standIn = standInBackground_.lock()) standIn->removeSelf();
        }));
    }
    auto picture = view->add<engine::Image>("images/tables/mainMenu.png", w, h);
    picture->x = w / 2;
    picture->y = h / 2;
    addIconBar();
    addLargeButtons();
    // Particles fly above the buttons.
    for (const auto* emitter : {&EmitterSpade, &EmitterHeart, &EmitterDiamond, &EmitterClub})
        if (*emitter)
            if (auto layer = (*emitter)->layer()) view->insert(layer);
}

void MainMenu::addIconBar() {
    double w = Global.screenWidth, h = Global.screenHeight;
    auto icons = menuIcons();
    double step = menuIconStep(static_cast<int>(icons.size()));
    const std::map<std::string, std::function<void()>> actions = {
        {BUTTON_SETTINGS, [] { go(SCENE_SETTINGS, ANIM_FADE, SIDE_FADE_MS); }},
        // Without online play there is no leaderboard icon: the player's statistics are
        // beside the help instead.
        {BUTTON_INFO,
         [this] {
             if (noOnline)
                 chooseInfo();
             else
                 openInfoPage();
         }},
        {BUTTON_SHARE, [] { go(SCENE_SOCIAL, ANIM_FADE, SIDE_FADE_MS); }},
        // Offline the boards are out of reach, but the player's own statistics are not.
        {BUTTON_ACHIEVEMENTS,
         [] {
             if (isNetworkOn())
                 leaderboardChoose();
             else
                 go(SCENE_STATISTICS, ANIM_FADE, SIDE_FADE_MS);
         }},
        {BUTTON_MORE_FREE_GAMES,
         [] {
             if (!refusedOffline("More games")) myCrossPromotion::show();
         }},
        {BUTTON_RATE,
         [] {
             if (!refusedOffline("Rate game")) rateGame();
         }},
        {BUTTON_REMOVE_ADS, [this] { removeAdsForCoins(); }},
    };
    for (int place = 1; place <= static_cast<int>(icons.size()); ++place) {
        const std::string& image = icons[place - 1];
        auto icon = addButton(image, ICON_SIZE, ICON_SIZE, w - 60 - step * (place - 1), h - 60,
                              place, actions.at(image));
        if (image == BUTTON_REMOVE_ADS) removeAdsIcon_ = icon;
    }
}

void MainMenu::addLargeButtons() {
    double w = Global.screenWidth, h = Global.screenHeight;
    double x = 0.63 * w;
    auto quickGame = [] { go(SCENE_GAME, ANIM_FADE, SIDE_FADE_MS); };
    auto backgrounds = [] { go(SCENE_BACKGROUNDS, ANIM_FADE, SIDE_FADE_MS); };
    // A deal by its number sits under QUICK GAME: it starts a quick game too.
    if (noOnline) {
        addButton(BUTTON_QUICK_GAME, 380, 130, x, 0.33 * h, 2, quickGame);
        addDealChooser(*view, x, 0.49 * h);
        addButton(BUTTON_BACKGROUNDS, 270, 100, x, 0.645 * h, 5, backgrounds);
        return;
    }
    // Five rows share the height: the buttons are drawn a little smaller than alone.
    constexpr double SIZE = 0.9;
    addButton(BUTTON_QUICK_GAME, SIZE * 380, SIZE * 130, x, 0.15 * h, 2, quickGame);
    addDealChooser(*view, x, 0.295 * h);
    addButton(BUTTON_DAILY_DEAL, SIZE * 380, SIZE * 130, x, 0.44 * h, 3, playDailyDeal);
    addButton(BUTTON_ONLINE_CHALLENGE, SIZE * 440, SIZE * 130, x, 0.615 * h, 5, openChallenge);
    addButton(BUTTON_BACKGROUNDS, SIZE * 270, SIZE * 100, x, 0.775 * h, 8, backgrounds);
}

// Adds the button to the view at almost no size and lets it grow with a slight overshoot after 500
// + 200 * order ms. An order below -2 would bring the delay under zero at -3.
std::shared_ptr<engine::Image> MainMenu::addButton(const std::string& image, double width,
                                                   double height, double x, double y, int order,
                                                   std::function<void()> action) {
    auto button = view->add<engine::Image>(image, width, height);
    button->name = image;
    button->x = x;
    button->y = y;
    button->setScale(0.000001);
    button->alpha = 0.97;
    stash_.keep(engine::tweenTo(button, {{{Prop::XScale, 1}, {Prop::YScale, 1}},
                                         POP_IN_MS,
                                         500 + 200 * order,
                                         Easing::OutBack,
                                         {}}));
    makePressable(*button, Sound.sndClick[1], std::move(action));
    return button;
}

void MainMenu::removeAdsForCoins() {
    const ShopItem& item = shopSettings[SHOP_AD_FREE];
    // Having exactly the price is enough; only a smaller balance is turned away.
    if (item.price > info[INFO_COINS]) {
        msgBox("Sorry",
               "Not enough coins to remove ads (" + std::to_string(item.price) +
                   ").\nPlay, collect and come back soon.",
               OK, "45%");
        return;
    }
    engine::Weak<engine::Image> icon = removeAdsIcon_;
    msgBox(item.name, "Remove ads for " + std::to_string(item.price) + " coins?",
           [icon](int button) {
               if (button != 1) return;
               logEvent("Remove ads");
               // Hides the icon for the rest of this menu's life; the raised value below makes
               // iconTable leave it out of the next one.
               if (auto shown = icon.lock()) shown->alpha = 0;
               ShopItem& adFree = shopSettings[SHOP_AD_FREE];
               adFree.value += 1;
               updateShop();
               info[INFO_COINS] -= adFree.price;
               updateInfo();
               myAds::cleanUp();
               msgBox("Congratulations", "Ads removed!", OK, "35%", "60%");
           });
}

std::shared_ptr<engine::Group> MainMenu::openChooser(double panelHeight) {
    double w = Global.screenWidth, h = Global.screenHeight;
    auto chooser = view->add<engine::Group>();
    chooser->name = "chooser";
    auto veil = chooser->add<engine::Rect>(w, h);
    veil->fill = {0, 0, 0, 1};
    veil->x = w / 2;
    veil->y = h / 2;
    veil->alpha = 0;
    veil->isHitTestable = true;
    // Open, the back key and a click beside the panel close it, as on every other screen.
    engine::Weak<engine::Group> shown = chooser;
    auto close = [shown] {
        if (auto open = shown.lock()) open->removeSelf();
        androidKeyInit(quitGame);
        isCreateScene = false; // the menu is up: its back key acts at once
    };
    androidKeyInit(close);
    isCreateScene = false;
    stash_.keep(
        engine::tweenTo(veil, {{{Prop::Alpha, 0.9}}, CHOOSER_FADE_MS, 0, Easing::OutQuad, {}}));
    auto panel = chooser->add<engine::Image>("images/buttons/btn.png", 600, panelHeight);
    panel->x = w / 2;
    panel->y = h / 2;
    fadeIn(panel);
    engine::Weak<engine::Image> panelShown = panel;
    veil->addTouchListener([close, panelShown](engine::TouchEvent& event) {
        auto p = panelShown.lock();
        if (event.phase != engine::TouchPhase::Ended || !p) return true;
        double x0, y0, x1, y1;
        p->localBounds(x0, y0, x1, y1);
        auto beside = [&](double x, double y) { return x < x0 || x > x1 || y < y0 || y > y1; };
        if (beside(event.xStart, event.yStart) && beside(event.x, event.y)) close();
        return true;
    });
    return chooser;
}

void MainMenu::fadeIn(const engine::DisplayRef& object) {
    object->alpha = 0;
    stash_.keep(
        engine::tweenTo(object, {{{Prop::Alpha, 1}}, CHOOSER_FADE_MS, 0, Easing::Linear, {}}));
}

void MainMenu::addStatisticsButton(engine::Group& chooser, double y) {
    auto statistics =
        createButtonG(BUTTON_MY_STATISTICS, 400, 80, 34, "images/buttons/button1.png");
    statistics->name = BUTTON_MY_STATISTICS;
    statistics->x = Global.screenWidth / 2;
    statistics->y = y;
    makePressable(*statistics, Sound.sndClick[3],
                  [] { go(SCENE_STATISTICS, ANIM_FADE, SIDE_FADE_MS); });
    fadeIn(statistics);
    chooser.insert(statistics);
}

void MainMenu::chooseLeaderboard() {
    double w = Global.screenWidth, h = Global.screenHeight;
    auto chooser = openChooser(560);
    auto header = chooser->add<engine::Image>(BUTTON_CHOOSE_LEADERBOARD, 400, 90);
    header->x = w / 2;
    header->y = h / 2 - 205;
    fadeIn(header);
    auto score = addButton(BUTTON_CHOOSE_SCORE, 400, 110, w / 2, h / 2 - 110, CHOOSER_ORDER,
                           [] { openBoard(SCORE_BOARD); });
    auto challenge = addButton(BUTTON_CHOOSE_CHALLENGE, 400, 110, w / 2, h / 2, CHOOSER_ORDER,
                               [] { openBoard(CHALLENGE_BOARD); });
    auto daily = addButton(BUTTON_CHOOSE_DAILY, 400, 110, w / 2, h / 2 + 110, CHOOSER_ORDER,
                           [] { openBoard(DAILY_BOARD); });
    chooser->insert(score);
    chooser->insert(challenge);
    chooser->insert(daily);
    // The player's own record on this device, beside the boards of everyone's.
    addStatisticsButton(*chooser, h / 2 + 215);
}

void MainMenu::chooseInfo() {
    double w = Global.screenWidth, h = Global.screenHeight;
    auto chooser = openChooser(300);
    auto help = createButtonG(BUTTON_HELP, 400, 80, 34, "images/buttons/button1.png");
    help->name = BUTTON_HELP;
    help->x = w / 2;
    help->y = h / 2 - 60;
    makePressable(*help, Sound.sndClick[3], [] { openInfoPage(); });
    fadeIn(help);
    chooser->insert(help);
    addStatisticsButton(*chooser, h / 2 + 60);
}

// Fires one burst at random and schedules the next in 500 to 1500 ms, so the chain keeps itself
// going. The next step goes through animateParticles, which does nothing once no menu is shown.
void MainMenu::particleStep() {
    struct Burst {
        double xDivisor, y;
    };
    static const Burst bursts[] = {{7.3, 500}, {8.4, 250}, {6.8, 380}, {7.6, 100}};
    int kind = engine::randomInt(1, 4);
    // The kind runs from 1 to 4 and picks both the emitter and its position: on a screen 1460
    // wide, kind 1 bursts at x 1460 / 7.3 = 200 and y 500.
    const Burst& burst = bursts[kind - 1];
    particleEmitter2(Global.screenWidth / burst.xDivisor, burst.y, kind);
    stash_.keep(engine::performWithDelay(engine::randomInt(500, 1500), [] { animateParticles(); }));
}
