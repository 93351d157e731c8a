#include "screens/game_screen.h"

#include "ads/my_ads.h"
#include "app/back_key.h"
#include "app/coins.h"
#include "app/constants.h"
#include "app/device.h"
#include "app/flags.h"
#include "app/globals.h"
#include "app/message_box.h"
#include "app/pressable.h"
#include "app/quick_deal.h"
#include "app/screen_kit.h"
#include "app/screen_kit_setup.h"
#include "app/shared.h"
#include "app/shop_catalogue.h"
#include "app/sound.h"
#include "game/deck.h"
#include "game/effects.h"
#include "game/play_session.h"
#include "game/quick_deals.h"
#include "screens/daily_deal.h"
#include "storage/game_stats.h"
#include "storage/mirrors.h"
#include "storage/offline_game.h"
#include "storage/rows.h"

#include "engine/audio/audio.h"
#include "engine/fx/bitmap_text.h"
#include "engine/runtime.h"
#include "engine/ui/window.h"

#include <string>
#include <utility>

namespace {

constexpr double MENU_BUTTON_SIZE = 90;
constexpr double SIDE_MENU_WIDTH = 380;
constexpr engine::Millis TOGGLE_TIME = 500;
constexpr int OFFLINE_GAME_RUNNING = 9;

// Position of a direct child, compared by address. A child that is not in the group gives the
// number of children, one past the last index.
int indexIn(const engine::Group& group, const engine::DisplayObject& child) {
    const auto& children = group.children();
    for (int i = 0; i < static_cast<int>(children.size()); ++i)
        if (children[i].get() == &child) return i;
    return group.numChildren();
}

bool adFree() {
    return shopSettings[SHOP_AD_FREE].value >= 1;
}

} // namespace

// exit() clears this stash in one go. The tweens' callbacks capture this, so a tween started on
// the screen's own objects without keep() would be missed by that clean-up.
void GameScreen::keep(engine::Tween tween) {
    stash_.keep(std::move(tween));
}

void GameScreen::create(engine::Group& screen, const engine::SceneParams& params) {
    // Once the win has begun the game ends by the win's own touch, with its seconds left.
    androidKeyInit([this] {
        if (!winStarted() && !engine::ui::findWindow(CONFIRM_FINISH)) confirmFinish();
    });
    background_ = createBackGroundGame();
    // The suit emitters before the table, in the screen's order of building; the session
    // releases them at its end.
    particleInit();
    isChallange = engine::param(params, PARAM_IS_CHALLANGE, false);
    if (!isChallange) {
        logEvent("Quick Game");
        updateInfo();
    } else {
        logEvent("Play Against Player");
        insertOfflineGame(me.gameID, me.id.value_or(""), 0, 0, me.isHost != 0,
                          OFFLINE_GAME_RUNNING);
    }

    dailyDate_ = engine::param<std::string>(params, PARAM_DAILY_DATE, "");
    if (!dailyDate_.empty()) {
        dailyDeal_ = engine::param<int>(params, PARAM_DAILY_DEAL, 0);
        quickDeal.chosen = dailyDeal_;
    }

    session_.emplace(screen, isChallange, chosenTable().bg);
    // The day's deal is played once for its board, as a challenge is: no move is taken back.
    session_->undoAllowed =
        !isChallange && dailyDate_.empty() && settings[SETTINGS_UNDO_QUICK_GAMES] == 1;
    if (session_->undoAllowed)
        undoKey_ = engine::runtime().addKeyListener([this](const engine::KeyEvent& event) {
            if (event.keyName != "z" || !event.isCtrlDown) return false;
            if (event.phase == engine::KeyEvent::Phase::Down && session_) session_->undo();
            return true;
        });
    // The banner's height arrives later and moves the table down below it.
    myAds::setBannerRoomListener([this](double room) {
        if (session_) session_->camera->cameraMoveForAds(room);
    });
    if (!adFree() && !noBanners) myAds::showBannerAdMob();
    timeBarLayer_ = screen.add<engine::Group>();
    captionLayer_ = screen.add<engine::Group>();
    setCaptionLayer(captionLayer_, session_->camera);
    dimLayer_ = screen.add<engine::Rect>(Global.screenWidth + 2 * Global.visakX,
                                         Global.screenHeight + 2 * Global.visakY);
    dimLayer_->name = "dimLayer";
    dimLayer_->x = Global.screenWidth / 2;
    dimLayer_->y = Global.screenHeight / 2;
    dimLayer_->fill = {0, 0, 0, 1};
    dimLayer_->alpha = 0;
    dimLayer_->coversScreen = true;
    // While the menu is open (or moving) the dim layer takes every touch off the table.
    dimLayer_->addTouchListener([this](engine::TouchEvent& event) {
        if (!menuOpen_ && !toggling_) return false;
        if (event.phase == engine::TouchPhase::Began && menuOpen_ && !toggling_) toggleSideMenu();
        return true;
    });
    buildSideMenu(screen);
    buildMenuButton(screen);
    menuKeyListener_ = engine::runtime().addKeyListener(
        [this](const engine::KeyEvent& event) { return onMenuKey(event); });

    session_->win.prepareWinSequence({.listenerParent = &screen,
                                      .hideMenuButton =
                                          [this] {
                                              if (menuButton_) menuButton_->isVisible = false;
                                          },
                                      .endGame = [this] { endGame(); }});
    session_->hooks = {
        .firstCardTouch = [this] { sendTipAway(); },
        .menuMaybeMove = [this] { menuMaybeMove(); },
        .suitCompleted = [this](const TableCardRef& king) { session_->win.suitCompleted(king); },
        .startWinSequence =
            [this] {
                session_->win.startWinSequence();
                // Stored at once: the win show that follows may be cut short by a crash.
                if (!isChallange) storeResultsOnce();
            },
        .challengeTimeUp = [this] { endGame(); },
        .keysHeld =
            [this] {
                return menuOpen_ || toggling_ || winStarted() ||
                       engine::ui::findWindow(CONFIRM_FINISH) != nullptr;
            }};
}

void GameScreen::buildMenuButton(engine::Group& screen) {
    menuButton_ = screen.add<engine::Image>(MENU_BUTTON, MENU_BUTTON_SIZE, MENU_BUTTON_SIZE);
    menuButton_->name = "menuButton";
    // Starts just outside: with its centre 45 beyond the right edge, the 90 wide button touches
    // the screen only with its left side. The last step of the deal slides it in to x =
    // screenWidth, where its left half shows.
    menuButton_->x = Global.screenWidth + MENU_BUTTON_SIZE / 2;
    menuButton_->y = Global.screenHeight / 2;
    makePressable(
        *menuButton_, Sound.sndClick[4], [this] { toggleSideMenu(); },
        [this] { return toggling_; });
}

void GameScreen::buildSideMenu(engine::Group& screen) {
    double panelHeight = Global.screenHeight - 2 * Global.bannerHeight;
    menuOpenX_ = Global.screenWidth - SIDE_MENU_WIDTH / 2 - MENU_BUTTON_SIZE / 2;
    sideMenu_ = screen.add<engine::Group>();
    sideMenu_->name = "sideMenu";
    sideMenu_->x = menuOpenX_ + Global.screenWidth;
    sideMenu_->y = Global.screenHeight / 2;
    sideMenu_->add<engine::Image>("images/buttons/btnVer.png", SIDE_MENU_WIDTH, panelHeight);
    double top = -panelHeight / 2;
    createText(sideMenu_.get(), "POINTS", 36, FONT7, -160, top + 70, Align::Left);
    createText(sideMenu_.get(), "TIME", 36, FONT7, -160, top + 140, Align::Left);

    auto button = [this](const std::string& caption, double y, std::function<void()> action) {
        auto b = createButtonG(caption, 250, 75, 30, "images/buttons/button1.png", 0.7);
        b->name = caption;
        b->y = y;
        std::static_pointer_cast<engine::Image>(b->child(0))->tint = {0.25, 0.25, 0.25, 1};
        sideMenu_->insert(b);
        menuButtons_.emplace_back(b, action);
        makePressable(*b, Sound.sndClick[3], std::move(action));
    };
    if (session_->undoAllowed)
        button("UNDO", -50, [this] {
            if (menuOpen_ && !toggling_ && session_->undo()) toggleSideMenu();
        });
    button("FINISH", 40, [this] { confirmFinish(); });
    button("BACK TO GAME", 150, [this] {
        if (menuOpen_ && !toggling_) toggleSideMenu();
    });
}

void GameScreen::enter(const engine::SceneParams&) {
    isCreateScene = false;
    engine::scenes().removeHidden();
    Verdict known = isChallange ? Verdict::Unknown : prepareQuickDeal();
    if (info[INFO_ENTER_CASINO] <= 5) {
        const std::string tip =
            std::string("DRAG AND DROP OR ") + (device.isDesktop ? "CLICK" : "TAP") + " CARD...";
        tipText_ = printFall2(tip, {.yOffset = CAPTION_TOP,
                                    .outDelay = CAPTION_STAYS,
                                    .colour = CaptionColour::Green,
                                    .standalone = true});
        // Above the captions, below the dim layer and the side menu.
        if (tipText_) view->insert(indexIn(*view, *dimLayer_), tipText_);
    }
    if (!isChallange) {
        info[INFO_ENTER_CASINO] += 1;
        updateInfo();
    }
    showDealFacts(known);
    startDeal();
}

// The solver judges the deal while it is dealt, unless it was judged ahead.
void GameScreen::showDealFacts(Verdict known) {
    double top = -(Global.screenHeight - 2 * Global.bannerHeight) / 2;
    if (!isChallange && quickDeal.number > 0) {
        auto number = createText(sideMenu_.get(),
                                 (dailyDate_.empty() ? "DEAL #" : "DAILY #") +
                                     std::to_string(quickDeal.number),
                                 36, FONT7, -160, top + 210, Align::Left);
        number->name = "dealNumber";
        number->shrinkToFit(320); // the panel's inner width
    }
    auto text = createText(sideMenu_.get(), "", 30, FONT7, 0, -top - 40);
    text->name = "verdict";
    verdictText_ = text;
    auto shown = [this](Verdict verdict) {
        if (auto caption = verdictText_.lock()) caption->setText(verdictCaption(verdict));
    };
    if (known != Verdict::Unknown) {
        session_->verdict.settle(known);
        shown(known);
    } else {
        session_->verdict.judge(pileAsDeck(), shown);
    }
}

void GameScreen::startDeal() {
    // Input has to be started before the deal, since each card is attached to it as soon as it is
    // made. The unlock follows only in dealt().
    session_->input.start();
    session_->scoring.reset();
    DealHooks hooks;
    hooks.onCardMade = [this](const TableCardRef& made) { session_->input.attach(made); };
    hooks.onLastStep = [this] {
        keep(engine::tweenTo(menuButton_, {.to = {{engine::Prop::X, Global.screenWidth}},
                                           .time = 1000,
                                           .easing = engine::Easing::OutExpo}));
    };
    hooks.onDealt = [this] { dealt(); };
    session_->deal.initialDeal1(std::move(hooks));
}

void GameScreen::dealt() {
    // Column slots are numbered from 1. They are shown once the cards lie on them.
    for (int c = 1; c <= 8; ++c)
        session_->table.columnSlots[c].image->isVisible = true;
    session_->input.unlock();
    // The clock starts here rather than in startDeal(), so the time spent dealing is not counted.
    session_->scoring.startGameClock(*timeBarLayer_, session_->hooks.challengeTimeUp);
    menuMaybeMove();
}

void GameScreen::moveMenuButton(double y, bool down) {
    // Set when the move starts, not when it ends, so that menuMaybeMove() does not start the same
    // move again during the 300 ms.
    menuDown_ = down;
    keep(engine::tweenTo(
        menuButton_,
        {.to = {{engine::Prop::Y, y}}, .time = 300, .easing = engine::Easing::InQuad}));
}

// The button keeps clear of column 8: down at the bottom while there is room below the column,
// back at mid-height once the column reaches it.
void GameScreen::menuMaybeMove() {
    if (!menuButton_) return;
    double bottomY = Global.screenHeight - MENU_BUTTON_SIZE / 2;
    TableCardRef top = session_->table.topCard(8);
    // An empty column 8 leaves the whole side free, so the button goes down without any measuring.
    if (!top) {
        if (!menuDown_) moveMenuButton(bottomY, true);
        return;
    }
    // The card's lower edge is in table coordinates; the camera turns it into a screen position,
    // which can be compared with the button.
    double columnBottom =
        session_->camera->screenPosition({top->x, top->y + cardSettings.height / 2}).y;
    double buttonTop = menuButton_->y - MENU_BUTTON_SIZE / 2;
    // On a screen 720 high the button at the bottom has its top at 630. It goes down when the
    // column ends above 630 and back to 360 when the column passes 630; at exactly 630 it stays
    // where it is.
    if (Global.screenHeight - columnBottom > MENU_BUTTON_SIZE && !menuDown_)
        moveMenuButton(bottomY, true);
    else if (buttonTop < columnBottom && menuDown_)
        moveMenuButton(Global.screenHeight / 2, false);
}

void GameScreen::toggleSideMenu() {
    if (toggling_) return;
    toggling_ = true;
    bool opening = !menuOpen_;
    menuOpen_ = opening;
    if (menuChoiceFrame_) menuChoiceFrame_->isVisible = false;
    if (opening) {
        dimLayer_->isHitTestable = true;
        keep(engine::tweenTo(sideMenu_, {.to = {{engine::Prop::X, menuOpenX_}},
                                         .time = TOGGLE_TIME,
                                         .easing = engine::Easing::OutQuad,
                                         .onComplete = [this] { showMenuValues(); }}));
        keep(engine::tweenTo(dimLayer_, {.to = {{engine::Prop::Alpha, 0.8}},
                                         .time = TOGGLE_TIME,
                                         .easing = engine::Easing::InQuad}));
    } else {
        removeMenuValues();
        keep(engine::tweenTo(sideMenu_, {.to = {{engine::Prop::X, menuOpenX_ + Global.screenWidth}},
                                         .time = TOGGLE_TIME,
                                         .easing = engine::Easing::InQuad}));
        keep(engine::tweenTo(dimLayer_,
                             {.to = {{engine::Prop::Alpha, 0}},
                              .time = TOGGLE_TIME,
                              .easing = engine::Easing::OutQuad,
                              .onComplete = [this] { dimLayer_->isHitTestable = false; }}));
    }
    double restX = menuButton_->x;
    auto back = [this, restX] {
        keep(engine::tweenTo(menuButton_, {.to = {{engine::Prop::X, restX}},
                                           .time = TOGGLE_TIME,
                                           .easing = engine::Easing::OutExpo,
                                           .onComplete = [this] { toggling_ = false; }}));
    };
    keep(engine::tweenTo(menuButton_, {.to = {{engine::Prop::X, restX + MENU_BUTTON_SIZE / 2}},
                                       .time = TOGGLE_TIME,
                                       .easing = engine::Easing::OutExpo,
                                       .onComplete = back}));
}

bool GameScreen::onMenuKey(const engine::KeyEvent& event) {
    if (engine::ui::findWindow(CONFIRM_FINISH) || winStarted() || !session_) return false;
    const std::string& key = event.keyName;
    bool toggle = key == "m" || key == "f10";
    bool choosing = key == "up" || key == "down" || key == "tab";
    bool pressing = key == "enter" || key == "space";
    if (!toggle && !(menuOpen_ && (choosing || pressing))) return false;
    if (event.phase != engine::KeyEvent::Phase::Down || toggling_) return true;
    if (toggle) {
        menuChoice_ = 0;
        toggleSideMenu();
    } else if (choosing) {
        int count = static_cast<int>(menuButtons_.size());
        int step = key == "up" || (key == "tab" && event.isShiftDown) ? -1 : 1;
        menuChoice_ = (menuChoice_ + step + count) % count;
    } else {
        playSound(Sound.sndClick[3]);
        // A copy: the action may close the menu, or leave the screen.
        auto action = menuButtons_[menuChoice_].second;
        action();
        return true;
    }
    showMenuChoice();
    return true;
}

// The frame of play's focus, around the button the keys would press; shown while the menu is
// open and the keys have been used.
void GameScreen::showMenuChoice() {
    if (!menuChoiceFrame_) {
        menuChoiceFrame_ = sideMenu_->add<engine::Rect>(270, 95);
        menuChoiceFrame_->name = "menuChoice";
        menuChoiceFrame_->fill = {0, 0, 0, 0};
        menuChoiceFrame_->stroke = FOCUS_COLOUR;
        menuChoiceFrame_->strokeWidth = 6;
    }
    auto button = menuButtons_[menuChoice_].first.lock();
    menuChoiceFrame_->isVisible = menuOpen_ && button;
    if (button) menuChoiceFrame_->y = button->y;
}

// The points and the clock as they are now; they stay so while the menu is open.
void GameScreen::showMenuValues() {
    double top = -(Global.screenHeight - 2 * Global.bannerHeight) / 2;
    auto value = [this](int number, double y) {
        // Appended, not " " + text: GCC 12 warns falsely of overlapping copies (-Wrestrict) there.
        std::string shown = " ";
        shown += std::to_string(number);
        auto text = createText(sideMenu_.get(), shown, 36, FONT7, 160, y, Align::Right);
        text->name = "value";
        menuValues_.push_back(text);
    };
    value(session_->scoring.points, top + 70);
    value(session_->scoring.gameClock, top + 140);
}

void GameScreen::removeMenuValues() {
    for (auto& weak : menuValues_)
        if (auto text = weak.lock()) text->removeSelf();
    menuValues_.clear();
}

void GameScreen::confirmFinish() {
    confirmYesNo(CONFIRM_FINISH, "FINISH THIS GAME", "Are you sure?", "70%", [this] {
        // A card that landed while the dialog was open may have won the game.
        if (isChallange && !winStarted()) session_->scoring.gameClock = 0;
        endGame();
    });
}

// The tip's letters rise away one after another, and it is gone.
void GameScreen::sendTipAway() {
    if (!tipText_) return;
    // Moving the pointer out leaves tipText_ empty, so later card touches do nothing and exit() no
    // longer handles this text.
    auto tip = std::move(tipText_);
    auto text = std::dynamic_pointer_cast<engine::fx::BitmapText>(tip);
    if (!text) {
        tip->removeSelf();
        return;
    }
    engine::fx::LetterTransition away;
    // The offset is in the text's own scaled units, so it is divided by the scale: for a rise of
    // 360 on the screen at yScale 0.5 it is -720. A scale of zero or less counts as 1, which
    // avoids a division by zero.
    double rise = -(Global.screenHeight / 2) / (text->yScale > 0 ? text->yScale : 1);
    away.out = engine::fx::LetterPhase{{0, rise, 0, 1}, 0, 50, 500, engine::Easing::InExpo};
    // Nothing here refers to the text any more, so the transition itself has to remove it.
    away.deleteWhenDone = true;
    text->transition(away);
}

// Every ending leaves the same way: a quick game for its result screen, a challenge with its
// score for the main menu.
void GameScreen::endGame() {
    if (ended_) return;
    ended_ = true;
    if (isChallange) {
        endChallengeGame();
        return;
    }
    // The result screen is built before this one is left, so the results must be in first.
    storeResultsOnce();
    showEarnedCoins();
    engine::scenes().gotoScene(SCENE_DECLARE_OFFLINE, {ANIM_FADE, 250, {}});
}

// The score goes into `me` and the main menu, which sends it, takes over.
void GameScreen::endChallengeGame() {
    showLoading("SENDING SCORE...");
    // The clock's timer is removed before the score is stored, so it does not run on through the
    // 500 ms fade.
    session_->scoring.removeClockTimer();
    session_->scoring.storeChallengeScore();
    engine::scenes().gotoScene(SCENE_MAIN_MENU, {ANIM_FADE, 500, {}});
}

void GameScreen::storeResultsOnce() {
    if (resultsStored_) return;
    resultsStored_ = true;
    earnedCoins_ = session_->scoring.storeGameResults();
    if (!isChallange) {
        const Scoring& scoring = session_->scoring;
        recordQuickGame(me.id.value_or(""), {.won = winStarted(),
                                             .score = scoring.points - scoring.gameClock,
                                             .seconds = scoring.gameClock,
                                             .deal = quickDeal.number});
        if (!dailyDate_.empty())
            finishDailyGame(dailyDate_, dailyDeal_, scoring.points, scoring.gameClock);
    }
    if (earnedCoins_ > 0 && coinsOn()) {
        info[INFO_COINS] += earnedCoins_;
        updateInfo();
    }
}

// The coins the game earned, already paid, fly in at the right of the screen as it is left.
void GameScreen::showEarnedCoins() {
    if (earnedCoins_ > 0)
        shopCoinEarn(earnedCoins_, Global.screenWidth - 200, Global.screenHeight / 2, false);
    earnedCoins_ = 0;
}

void GameScreen::exit() {
    auto& audio = engine::audio();
    audio.fadeOut(CNL_VICTORY, 1000);
    audio.setVolume(CNL_MUSIC, 1);
    if (tipText_) tipText_->removeSelf();
    tipText_.reset();
    storeResultsOnce();
    showEarnedCoins();
    myAds::setBannerRoomListener({});
    if (undoKey_) engine::runtime().removeKeyListener(*std::exchange(undoKey_, std::nullopt));
    engine::runtime().removeKeyListener(menuKeyListener_);
    if (session_) session_->end();
    session_.reset();
    clearLocalTransitionsStash(stash_);
    closeConfirm();
    engine::ui::destroyWindow(CONFIRM_FINISH);
    setMusicVolume(1);
    if (auto picture = background_.lock()) picture->removeSelf();
    // Every game left asks for an interstitial; the next game is told the banner's height anew.
    if (!adFree()) {
        myAds::hide();
        myAds::fullscreenAdMob();
    }
    myAds::M.gotBannerHeight = false;
}

void GameScreen::resized() {
    if (session_) session_->scoring.placeTimeBar();
}

void GameScreen::destroy() {
    // The dim layer outlasts exit() and is dropped here; a second call finds the pointer empty and
    // does nothing.
    if (dimLayer_) dimLayer_->removeSelf();
    dimLayer_.reset();
}
