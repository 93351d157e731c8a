// The main menu through the real start-up: the icon bar by build flags, the large buttons, the
// delayed build, removing ads for coins, the chooser, the rate prompt, the back key and the
// pending challenge score.

#include "game_server.h"
#include "hub_fixture.h"

#include "app/flags.h"
#include "app/quick_deal.h"
#include "screens/main_menu.h"
#include "screens/rate_prompt.h"
#include "storage/db.h"
#include "storage/mirrors.h"

#include "engine/fx/particles.h"
#include "engine/net/http.h"
#include "engine/platform/browser.h"
#include "engine/ui/text_field.h"

namespace {

class MainMenuTest : public HubTest {
  protected:
    void TearDown() override {
        // The prompt lives in the stage's top layer and not in the menu's view, so it is removed
        // here before the shared fixture is taken down.
        myRate::cleanUp();
        HubTest::TearDown();
    }
    // The menu built, every button grown in.
    static void showMenu() {
        // The menu builds itself only after a delay and its buttons then grow one after another;
        // 3.8 seconds in all covers the last of them.
        go(SCENE_MAIN_MENU);
        advance(3500);
    }
    static engine::DisplayRef find(const std::string& name) { return view().findByName(name); }
    static engine::Group* box() { return engine::ui::findWindow(MSGBOX).get(); }
    // Looks for a text with exactly this caption inside the open message box and taps its middle,
    // which presses the button it stands on. The first match in depth-first order wins. It fails
    // if no box is open, so callers let the box appear first.
    static void press(const std::string& caption) {
        auto* window = box();
        ASSERT_TRUE(window);
        std::vector<engine::DisplayObject*> found;
        collect(
            *window,
            [&](const engine::DisplayObject& o) {
                return o.kind() == engine::DisplayObject::Kind::Text &&
                       static_cast<const engine::Text&>(o).text() == caption;
            },
            found);
        ASSERT_FALSE(found.empty()) << caption;
        tap(*found.front());
    }
};

TEST_F(MainMenuTest, TheIconBarFollowsTheBuildFlags) {
    const std::string S = BUTTON_SETTINGS, I = BUTTON_INFO, SH = BUTTON_SHARE,
                      L = BUTTON_ACHIEVEMENTS, M = BUTTON_MORE_FREE_GAMES, R = BUTTON_RATE,
                      A = BUTTON_REMOVE_ADS;
    struct Case {
        const char* what;
        bool offline, withoutCoins, withoutFacebook, withoutWall;
        int enter, rated;
        std::vector<std::string> icons;
        double step;
    };
    const Case cases[] = {
        {"offline build", true, true, false, false, 7, 1, {S, I}, 105},
        {"offline build, unrated, coins", true, false, false, false, 4, 0, {S, I, R, A}, 105},
        {"all seven icons",
         false,
         false,
         false,
         false,
         4,
         0,
         {S, I, SH, L, M, R, A},
         960 * 0.75 / 7},
        {"entered 3 times", false, true, false, false, 3, 0, {S, I, SH, L, M}, 960 * 0.75 / 5},
        {"entered 4 times", false, true, false, false, 4, 0, {S, I, SH, L, M, R}, 960 * 0.75 / 6},
        {"three icons", false, true, true, true, 3, 0, {S, I, L}, 105},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        noOnline = c.offline;
        noCoins = c.withoutCoins;
        noFacebook = c.withoutFacebook;
        noWall = c.withoutWall;
        info[INFO_ENTER] = c.enter;
        info[INFO_RATED] = c.rated;
        shopSettings[SHOP_AD_FREE].value = 0;
        EXPECT_EQ(menuIcons(), c.icons);
        showMenu();
        for (size_t i = 0; i < c.icons.size(); ++i) {
            auto icon = find(c.icons[i]);
            ASSERT_TRUE(icon) << c.icons[i];
            EXPECT_NEAR(icon->x, 960 - 60 - c.step * static_cast<double>(i), 1e-9) << c.icons[i];
            EXPECT_EQ(icon->y, 640 - 60);
            EXPECT_EQ(icon->width, 90);
            EXPECT_EQ(icon->xScale, 1);
        }
        for (const std::string& image : {S, I, SH, L, M, R, A}) {
            if (std::find(c.icons.begin(), c.icons.end(), image) == c.icons.end()) {
                EXPECT_FALSE(find(image)) << image;
            }
        }
        // The large buttons: no challenge and no daily deal offline, and the other two move.
        EXPECT_EQ(find(BUTTON_ONLINE_CHALLENGE) != nullptr, !c.offline);
        EXPECT_EQ(find(BUTTON_DAILY_DEAL) != nullptr, !c.offline);
        EXPECT_NEAR(find(BUTTON_QUICK_GAME)->y, 640 * (c.offline ? 0.33 : 0.15), 1e-9);
        EXPECT_NEAR(find(BUTTON_BACKGROUNDS)->y, 640 * (c.offline ? 0.645 : 0.775), 1e-9);
        // A deal by its number, under QUICK GAME in both builds.
        EXPECT_TRUE(find("dealNumberField"));
    }
}

TEST_F(MainMenuTest, ButtonsGoToTheirScreensByName) {
    struct Case {
        std::string button, scene;
        bool offline;
        std::string page;
    };
    const Case cases[] = {{BUTTON_SETTINGS, SCENE_SETTINGS, false, ""},
                          {BUTTON_INFO, SCENE_HELP, false, "html/contact"},
                          {BUTTON_SHARE, SCENE_SOCIAL, false, ""},
                          {BUTTON_QUICK_GAME, SCENE_GAME, false, ""},
                          {BUTTON_BACKGROUNDS, SCENE_BACKGROUNDS, true, ""}};
    for (const auto& c : cases) {
        land(c.scene);
        noOnline = c.offline;
        showMenu();
        tap(view(), c.button);
        EXPECT_EQ(current(), c.scene) << c.button;
        EXPECT_EQ(engine::param<std::string>(Landing::given, "url", ""), c.page) << c.button;
        advance(600);
    }
}

TEST_F(MainMenuTest, ADealTypedUnderQuickGameStartsAQuickGameOnIt) {
    land(SCENE_GAME);
    quickDeal = {};
    showMenu();
    auto field = std::dynamic_pointer_cast<engine::ui::TextField>(find("dealNumberField"));
    ASSERT_TRUE(field);
    field->setText("11982");
    tap(view(), "PLAY DEAL");
    EXPECT_EQ(current(), SCENE_GAME);
    EXPECT_EQ(quickDeal.chosen, 11982);
    quickDeal = {};
}

TEST_F(MainMenuTest, ButtonsPopInByTheirOrder) {
    go(SCENE_MAIN_MENU);
    advance(1000); // built now; each grows 500 + 200 x order ms later
    auto quick = find(BUTTON_QUICK_GAME), backgrounds = find(BUTTON_BACKGROUNDS);
    ASSERT_TRUE(quick && backgrounds);
    // The button exists at full opacity from the start; only its scale hides it.
    EXPECT_LT(quick->xScale, 0.001);
    EXPECT_EQ(quick->alpha, 0.97);
    // At 1150 ms the quick game button is past half size while the backgrounds button, later in
    // the order, has not visibly begun. The 1600 ms after that bring the second one to full scale.
    advance(900 + 250);
    EXPECT_GT(quick->xScale, 0.5);
    EXPECT_LT(backgrounds->xScale, 0.001);
    advance(1600);
    EXPECT_EQ(backgrounds->xScale, 1);
}

TEST_F(MainMenuTest, LeavingWithinASecondBuildsNothingAndNoTimerFiresLater) {
    land(SCENE_SETTINGS);
    // The menu is left 900 ms after it was requested, before its delayed build. Ten more seconds
    // give any timer left behind the time to fire.
    ASSERT_TRUE(engine::scenes().gotoScene(SCENE_MAIN_MENU, {ANIM_FADE, 500, {}}));
    advance(900);
    go(SCENE_SETTINGS);
    advance(10000);
    // The search starts at the stage's root, not at the current view, so a button added anywhere
    // by a late timer would be found.
    EXPECT_FALSE(engine::runtime().stage().root().findByName(BUTTON_QUICK_GAME));
    // The shared background is held here through a weak reference: expired means that no menu ever
    // created one that is still alive.
    EXPECT_TRUE(globalBackGround.expired());
    EXPECT_EQ(engine::fx::particlesAlive(), 0);
    EXPECT_EQ(current(), SCENE_SETTINGS);
}

TEST_F(MainMenuTest, SuitsBurstOnTheLeftWhileTheMenuShows) {
    // The burst is checked from both sides: the engine counts living particles, and the view must
    // contain their images. After leaving, the count must be zero and the emitter gone, while the
    // background survives the scene change.
    showMenu();
    EXPECT_GT(engine::fx::particlesAlive(), 0);
    EXPECT_FALSE(globalBackGround.expired());
    EXPECT_EQ(globalBackGround.lock()->alpha, 1);
    // The particles are drawn in the menu, above its buttons.
    std::vector<engine::DisplayObject*> particles;
    collect(
        view(),
        [](const engine::DisplayObject& o) {
            return o.kind() == engine::DisplayObject::Kind::Image &&
                   static_cast<const engine::Image&>(o).path.starts_with("images/rest/particle");
        },
        particles);
    EXPECT_FALSE(particles.empty());
    land(SCENE_SETTINGS);
    go(SCENE_SETTINGS);
    EXPECT_EQ(engine::fx::particlesAlive(), 0);
    EXPECT_FALSE(engine::fx::findEmitter("1"));
    // The shared background stays behind the next screen.
    EXPECT_FALSE(globalBackGround.expired());
}

TEST_F(MainMenuTest, CoinsEqualToThePriceRemoveAdsAndLeaveNone) {
    noCoins = false;
    int price = shopSettings[SHOP_AD_FREE].price;
    shopSettings[SHOP_AD_FREE].value = 0;

    // One coin short comes first, then exactly the price, so a comparison that is off by one fails
    // in one of the two halves.
    info[INFO_COINS] = price - 1;
    showMenu();
    tap(view(), BUTTON_REMOVE_ADS);
    advance(300);
    ASSERT_TRUE(box());
    EXPECT_TRUE(hasText(*box(), "Sorry"));
    EXPECT_TRUE(hasText(*box(), "Not enough coins to remove ads (" + std::to_string(price) +
                                    ").\nPlay, collect and come back soon."));
    press(OK);
    EXPECT_EQ(info[INFO_COINS], price - 1);

    info[INFO_COINS] = price;
    tap(view(), BUTTON_REMOVE_ADS);
    advance(300);
    EXPECT_TRUE(hasText(*box(), "Remove ads for " + std::to_string(price) + " coins?"));
    // Answering No must leave both the coins and the shop entry as they were, which also leaves
    // the button usable for the last step.
    press(NO);
    EXPECT_EQ(info[INFO_COINS], price);
    EXPECT_EQ(shopSettings[SHOP_AD_FREE].value, 0);

    tap(view(), BUTTON_REMOVE_ADS);
    advance(300);
    press(YES);
    // The icon is still in the view after the purchase, only invisible, so it is checked by alpha
    // and not by a failed lookup.
    EXPECT_EQ(find(BUTTON_REMOVE_ADS)->alpha, 0);
    EXPECT_TRUE(hasText(*box(), "Ads removed!"));
    // Reopening the database and reading the rows back replaces the values in memory, so the two
    // checks below prove that the purchase was stored: price minus price leaves 0 coins.
    closeDB();
    openDB();
    readInfo();
    readShop();
    EXPECT_EQ(info[INFO_COINS], 0);
    EXPECT_EQ(shopSettings[SHOP_AD_FREE].value, 1);
}

TEST_F(MainMenuTest, WithoutAConnectionTheOnlineButtonsOnlyShowAMessageBox) {
    engine::setForcedOffline(true);
    noCoins = true;
    info[INFO_ENTER] = 4;
    info[INFO_RATED] = 0;
    const std::pair<std::string, std::string> cases[] = {{BUTTON_ONLINE_CHALLENGE, PLAY_CHALLENGE},
                                                         {BUTTON_MORE_FREE_GAMES, "More games"},
                                                         {BUTTON_RATE, "Rate game"}};
    showMenu();
    for (const auto& [button, title] : cases) {
        tap(view(), button);
        advance(300);
        ASSERT_TRUE(box()) << button;
        EXPECT_TRUE(hasText(*box(), title)) << button;
        EXPECT_TRUE(hasText(*box(), NO_NET + "?")) << button;
        press(OK);
        EXPECT_FALSE(find("chooser"));
        EXPECT_FALSE(engine::runtime().stage().top()->findByName("myCrossPromotion"));
        EXPECT_TRUE(engine::openedURLs().empty());
        EXPECT_TRUE(loadingPage.expired());
        EXPECT_EQ(current(), SCENE_MAIN_MENU);
    }
}

TEST_F(MainMenuTest, WithOnlyLoopbackUpAServerOnThisMachineCountsAsReachable) {
    GameServer server(folder / "server", "[]");
    engine::setInterfaceCheck([] { return false; });
    std::string local = server.url("/ourGames/ourGames3.php");
    std::string byName = local;
    byName.replace(byName.find("127.0.0.1"), 9, "localhost");
    const std::pair<std::string, bool> cases[] = {
        {local, true}, {byName, true}, {"http://192.0.2.10/ourGames/ourGames3.php", false}};
    for (const auto& [address, reachable] : cases) {
        SCOPED_TRACE(address);
        config.values["server_url"] = address.substr(0, address.find("/ourGames"));
        config.values["promo_url"] = address;
        showMenu();
        tap(view(), BUTTON_MORE_FREE_GAMES);
        advance(300);
        auto list = engine::runtime().stage().top()->findByName("myCrossPromotion");
        EXPECT_EQ(list != nullptr, reachable);
        EXPECT_EQ(box() != nullptr, !reachable);
        if (box()) {
            EXPECT_TRUE(hasText(*box(), NO_NET + "?"));
            press(OK);
        }
        if (list) {
            backKey();
            advance(600);
        }
    }
}

TEST_F(MainMenuTest, TheChallengeButtonLeadsAPlayerNotLoggedInToTheLoginScreens) {
    // Without a network interface the button would only show the message box, so the login path
    // cannot be reached.
    if (!engine::isConnected()) GTEST_SKIP() << "this machine has no network interface up";
    land(SCENE_LOGIN_MENU);
    land(SCENE_LOGIN_CUSTOM);
    const std::pair<bool, std::string> cases[] = {{false, SCENE_LOGIN_MENU},
                                                  {true, SCENE_LOGIN_CUSTOM}};
    for (const auto& [withoutFacebook, scene] : cases) {
        noFacebook = withoutFacebook;
        // A value other than the expected 1 is planted on each pass, so the check after the tap
        // proves that the button wrote it.
        Global.actionAfterLogin = 7;
        showMenu();
        tap(view(), BUTTON_ONLINE_CHALLENGE);
        EXPECT_EQ(Global.actionAfterLogin, 1);
        EXPECT_EQ(Global.loginScene, SCENE_MAIN_MENU);
        // With Facebook in the build the player gets the login menu; without it there is no choice
        // to offer and the custom login opens directly.
        EXPECT_EQ(current(), scene);
        advance(600);
        EXPECT_TRUE(loadingPage.expired());
    }
}

TEST_F(MainMenuTest, TheChooserLeadsToTheLoginScreensOrTheBoardItNames) {
    land(SCENE_LEADERBOARD);
    struct Case {
        std::string button;
        int action, board;
    };
    const Case cases[] = {
        {BUTTON_CHOOSE_SCORE, 7, 2}, {BUTTON_CHOOSE_CHALLENGE, 4, 1}, {BUTTON_CHOOSE_DAILY, 10, 3}};
    for (const auto& c : cases) {
        showMenu();
        leaderboardChoose();
        advance(700);
        auto chooser = find("chooser");
        ASSERT_TRUE(chooser);
        tap(view(), c.button);
        EXPECT_EQ(Global.loginScene, SCENE_MAIN_MENU);
        EXPECT_EQ(Global.actionAfterLogin, c.action);
        EXPECT_EQ(Global.leaderboard, c.board);
        EXPECT_EQ(current(), SCENE_LEADERBOARD) << c.button;
        advance(600);
        EXPECT_TRUE(loadingPage.expired());
    }
}

TEST_F(MainMenuTest, OfflineTheLeaderboardIconOpensThePlayersOwnStatistics) {
    engine::setForcedOffline(true);
    showMenu();
    tap(view(), BUTTON_ACHIEVEMENTS);
    advance(600);
    EXPECT_FALSE(box());
    EXPECT_EQ(current(), SCENE_STATISTICS);
    engine::setForcedOffline(false);
}

TEST_F(MainMenuTest, WithoutOnlinePlayTheInfoIconOffersTheHelpAndTheStatistics) {
    const std::pair<std::string, std::string> cases[] = {{BUTTON_HELP, SCENE_HELP},
                                                         {BUTTON_MY_STATISTICS, SCENE_STATISTICS}};
    for (const auto& [button, scene] : cases) {
        land(scene);
        noOnline = true;
        showMenu();
        EXPECT_FALSE(find(BUTTON_ACHIEVEMENTS)) << "no leaderboards to choose";
        tap(view(), BUTTON_INFO);
        advance(300);
        ASSERT_TRUE(find("chooser"));
        EXPECT_EQ(current(), SCENE_MAIN_MENU);
        tap(view(), button);
        EXPECT_EQ(current(), scene) << button;
        if (scene == SCENE_HELP) {
            EXPECT_EQ(engine::param<std::string>(Landing::given, "url", ""),
                      "html/contactNoOnline");
        }
        advance(600);
    }
}

TEST_F(MainMenuTest, TheChooserLeadsToThePlayersOwnStatistics) {
    showMenu();
    leaderboardChoose();
    advance(700);
    tap(view(), BUTTON_MY_STATISTICS);
    advance(600);
    EXPECT_EQ(current(), SCENE_STATISTICS);
}

TEST_F(MainMenuTest, TheBackKeyClosesAnOpenChooserFirstAndThenQuits) {
    for (bool chooser : {false, true}) {
        startRuntime(960, 640);
        runLoadSteps({thisMachine(960, 640), 42});
        showMenu();
        if (chooser) leaderboardChoose();
        advance(300);
        EXPECT_FALSE(engine::runtime().exitRequested());
        if (chooser) {
            backKey();
            EXPECT_FALSE(find("chooser"));
            EXPECT_FALSE(engine::runtime().exitRequested());
        }
        backKey();
        EXPECT_TRUE(engine::runtime().exitRequested()) << chooser;
    }
}

TEST_F(MainMenuTest, AClickBesideTheChooserClosesItAndOneOnItsPanelDoesNot) {
    showMenu();
    leaderboardChoose();
    advance(700);
    const double w = Global.screenWidth, h = Global.screenHeight;
    engine::runtime().tap(w / 2 + 250, h / 2 + 150); // on the panel, beside the buttons
    EXPECT_TRUE(find("chooser"));
    engine::runtime().tap(w / 2 + 350, h / 2);
    EXPECT_FALSE(find("chooser"));
    EXPECT_EQ(current(), SCENE_MAIN_MENU);
}

TEST_F(MainMenuTest, TheRatePromptComesOncePerRunAndNotNowKeepsTheRateIcon) {
    land(SCENE_SETTINGS);
    // Ten is a multiple of five and the game is unrated, which is when the prompt appears. Showing
    // it raises the count to 11, so the second visit to the menu asks nothing.
    info[INFO_ENTER] = 10;
    info[INFO_RATED] = 0;
    showMenu();
    auto prompt = engine::runtime().stage().top()->findByName("myRate");
    ASSERT_TRUE(prompt);
    tap(static_cast<engine::Group&>(*prompt), "Not now");
    EXPECT_EQ(info[INFO_RATED], 0);
    // The Rate icon depends on the rating and the entry count, not on the prompt having been seen,
    // so declining keeps it.
    EXPECT_TRUE(find(BUTTON_RATE));

    go(SCENE_SETTINGS);
    showMenu();
    EXPECT_FALSE(engine::runtime().stage().top()->findByName("myRate"));
    EXPECT_TRUE(find(BUTTON_RATE));
}

TEST_F(MainMenuTest, StartGoesToTheMainMenuWithAHalfSecondFade) {
    engine::runtime().sendSystemEvent(engine::SystemEvent::Start);
    EXPECT_EQ(current(), SCENE_MAIN_MENU);
    // The two steps bracket the 500 ms fade: at 480 ms it is still running and at 520 ms it is
    // over.
    advance(480);
    EXPECT_TRUE(engine::scenes().inTransition());
    advance(40);
    EXPECT_FALSE(engine::scenes().inTransition());
}

size_t occurrences(const std::string& text, const std::string& wanted) {
    size_t count = 0;
    // The search resumes one character after each hit, so overlapping matches count as well: "aa"
    // occurs twice in "aaa".
    for (size_t at = text.find(wanted); at != std::string::npos; at = text.find(wanted, at + 1))
        ++count;
    return count;
}

TEST_F(MainMenuTest, APendingChallengeScoreIsSentExactlyOnce) {
    if (!engine::isConnected()) GTEST_SKIP() << "this machine has no network interface up";
    GameServer server(folder / "server", "[]");
    // The address must point at the local server before the menu shows, because showing the menu
    // is what sends the score.
    config.values["server_url"] = server.url("/");
    me.id = "12345678901234";
    me.username = "ada";
    me.gameID = 77;
    me.bankroll = 1400;
    me.hands = 22;
    me.send = true;
    showMenu();
    // Moves time on in 50 ms steps until no request is open, for at most 100 steps or 5 seconds,
    // so a request that hangs ends in a failed check and not in an endless loop.
    for (int i = 0; i < 100 && engine::httpRequestsInFlight() > 0; ++i)
        advance(50);
    // The cleared flag is what keeps the second visit from sending again; the server's log then
    // confirms it from the other end.
    EXPECT_FALSE(me.send);
    land(SCENE_SETTINGS);
    go(SCENE_SETTINGS);
    showMenu();
    advance(500);
    for (int i = 0; i < 100 && engine::httpRequestsInFlight() > 0; ++i)
        advance(50);
    const std::string scoreUpdate = "POST /BrindleSolitaire/php/gameScoreUpdate.php";
    auto log = server.logOnceItHas(scoreUpdate);
    EXPECT_EQ(occurrences(log, scoreUpdate), 1u) << log;
}

TEST_F(MainMenuTest, TheBackgroundShowsFromTheFirstFrameAndIsDrawnOnceWhenTheMenuStands) {
    // Background pictures drawn over the whole screen, at any strength.
    auto shownBackgrounds = [] {
        std::vector<engine::DisplayObject*> found;
        collect(
            engine::runtime().stage().root(),
            [](const engine::DisplayObject& o) {
                return o.kind() == engine::DisplayObject::Kind::Image && o.isVisible &&
                       o.alpha > 0 &&
                       static_cast<const engine::Image&>(o).path == "images/tables/backGround.jpg";
            },
            found);
        return found.size();
    };
    ASSERT_TRUE(engine::scenes().gotoScene(SCENE_MAIN_MENU, {ANIM_FADE, 0, {}}));
    advance(20);
    EXPECT_EQ(shownBackgrounds(), 1u); // long before the menu builds
    advance(3500);
    EXPECT_EQ(shownBackgrounds(), 1u); // the shared one, in place of the copy
    EXPECT_FALSE(globalBackGround.expired());
}

} // namespace

TEST_F(MainMenuTest, TabWalksTheButtonsInReadingOrderAndEnterPressesTheOneInTheRing) {
    land(SCENE_GAME);
    showMenu();
    auto press = [](const std::string& name, bool shift = false) {
        engine::runtime().key(name, engine::KeyEvent::Phase::Down, shift);
        engine::runtime().key(name, engine::KeyEvent::Phase::Up, shift);
    };
    auto ringAt = [](const engine::DisplayRef& button) {
        auto ring = engine::runtime().stage().root().findByName("focusRing");
        return ring && ring->parent() == button->parent() && std::abs(ring->x - button->x) < 1 &&
               std::abs(ring->y - button->y) < 1;
    };
    auto quick = find(BUTTON_QUICK_GAME), backgrounds = find(BUTTON_BACKGROUNDS);
    ASSERT_TRUE(quick && backgrounds);
    int steps = 0;
    for (; steps < 30 && !ringAt(quick); ++steps)
        press("tab");
    ASSERT_TRUE(ringAt(quick));
    // The buttons below come after it, and Shift+Tab walks back the same way.
    int more = 0;
    for (; more < 30 && !ringAt(backgrounds); ++more)
        press("tab");
    ASSERT_TRUE(ringAt(backgrounds));
    for (int i = 0; i < more; ++i)
        press("tab", true);
    EXPECT_TRUE(ringAt(quick));
    EXPECT_EQ(current(), SCENE_MAIN_MENU);
    press("enter");
    EXPECT_EQ(current(), SCENE_GAME);
}

TEST_F(MainMenuTest, ATouchHidesTheRingAndEnterAloneStaysTheScreensOwn) {
    showMenu();
    auto press = [](const std::string& name) {
        engine::runtime().key(name, engine::KeyEvent::Phase::Down);
        engine::runtime().key(name, engine::KeyEvent::Phase::Up);
    };
    EXPECT_FALSE(engine::runtime().key("enter", engine::KeyEvent::Phase::Down));
    press("tab");
    EXPECT_TRUE(engine::runtime().stage().root().findByName("focusRing"));
    tap(view(), BUTTON_SETTINGS);
    EXPECT_FALSE(engine::runtime().stage().root().findByName("focusRing"));
}
