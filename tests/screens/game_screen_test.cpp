// The game screen and the ways a game ends, played through touches from the main menu.

#include "game_screen_fixture.h"

#include "app/flags.h"
#include "app/message_box.h"
#include "app/screen_kit.h"
#include "app/sound.h"
#include "game/camera.h"
#include "game/layout.h"
#include "game/snow.h"
#include "storage/offline_game.h"

#include "engine/audio/audio.h"
#include "engine/fx/particles.h"
#include "engine/net/connection.h"

#include <algorithm>

TEST_F(GameScreenTest, AWholeQuickGameFromTheStartButtonToTheResult) {
    int before = storedPoints();
    noCoins = false; // a build that pays coins
    int coinsBefore = info[INFO_COINS];
    startQuickGame();
    playToTheWin();
    int seconds = scoring().gameClock;
    EXPECT_EQ(scoring().points, 1378);

    // The first three seconds belong to the celebration.
    advance(1000);
    engine::runtime().tap(200, 300);
    advance(400);
    EXPECT_EQ(current(), SCENE_GAME);
    advance(1700);
    EXPECT_EQ(scoring().gameClock, seconds); // the clock stopped at the win
    engine::runtime().tap(200, 300);
    advance(400);
    expectResult(1378, seconds);
    EXPECT_EQ(storedPoints(), before + 1378 - seconds);
    EXPECT_EQ(info[INFO_COINS], coinsBefore + (1378 - seconds) / 100);
    advance(12000);
    EXPECT_FALSE(onStage("TAP TO CONTINUE"));
    EXPECT_FALSE(onStage("CLICK TO CONTINUE"));

    // "Play again" deals the same order again.
    tapOn(named("images/buttons/playAgain.png"));
    advance(300 + 4500);
    ASSERT_EQ(current(), SCENE_GAME);
    for (int c = 1; c <= 8; ++c) {
        int lastDealt = c <= 4 ? 48 + c : 40 + c;
        ASSERT_TRUE(table().topCard(c));
        EXPECT_EQ(table().topCard(c)->cardIndex, deck[lastDealt - 1]) << c;
    }
}

TEST_F(GameScreenTest, AWonQuickGameIsStoredTheMomentItIsWonAndOnlyThen) {
    // A crash during the win show loses nothing: what the database holds at the last card is
    // what leaving the game stores, and leaving stores it no second time.
    noCoins = false;
    int pointsBefore = storedPoints(), coinsBefore = storedInfo(INFO_COINS);
    startQuickGame();
    playToTheWin();
    int score = 1378 - scoring().gameClock;
    EXPECT_EQ(storedPoints(), pointsBefore + score);
    EXPECT_EQ(storedInfo(INFO_COINS), coinsBefore + score / 100);

    advance(3100);
    engine::runtime().tap(200, 300);
    advance(400);
    ASSERT_EQ(current(), SCENE_DECLARE_OFFLINE);
    EXPECT_EQ(storedPoints(), pointsBefore + score);
    EXPECT_EQ(storedInfo(INFO_COINS), coinsBefore + score / 100);
}

TEST_F(GameScreenTest, AFixedDealStartsStraightInAQuickGame) {
    EXPECT_EQ(startScene(), SCENE_GAME);
    fixedQuickDeal.reset();
    EXPECT_EQ(startScene(), SCENE_MAIN_MENU);
}

TEST_F(GameScreenTest, TheCelebrationRunsOnceAndAsksForATouchAfterElevenSeconds) {
    startQuickGame();
    playToTheWin();
    play().win.startWinSequence(); // a second call is no second celebration
    EXPECT_FALSE(named("menuButton")->isVisible);
    advance(5500);
    EXPECT_TRUE(onStage("CONGRATULATIONS!"));
    // Panned to the home cells; the snow is still to come.
    EXPECT_NEAR(camera().x + camera().xScale * (homeCellPosition(2).x + homeCellPosition(3).x) / 2,
                Global.screenWidth / 2, 0.5);
    EXPECT_EQ(play().win.snow().rate(), 0);
    advance(3000);
    EXPECT_GT(play().win.snow().rate(), 0);
    EXPECT_FALSE(onStage("CLICK TO CONTINUE"));
    advance(3100);
    int prompts = 0;
    for (const auto& child : view().children()) { // the caption layer is one of the view's groups
        auto* group = dynamic_cast<const engine::Group*>(child.get());
        for (const auto& c : group ? group->children() : std::vector<engine::DisplayRef>{})
            if (auto* t = dynamic_cast<const engine::fx::BitmapText*>(c.get()))
                prompts += t->text() == "CLICK TO CONTINUE";
    }
    EXPECT_EQ(prompts, 1); // a desktop build asks for a click
    // Every card has fallen below the screen by the end.
    advance(20000);
    for (const auto& child : table().group->children()) {
        if (auto c = std::dynamic_pointer_cast<TableCard>(child)) {
            EXPECT_GT(camera().y + c->y * camera().yScale, Global.screenHeight);
        }
    }
    engine::runtime().tap(200, 300);
    advance(400);
    EXPECT_EQ(current(), SCENE_DECLARE_OFFLINE);
}

// The game is started from the main menu, which releases its own particles as it goes.
TEST_F(GameScreenTest, ACardSentHomeBurstsInItsSuit) {
    startQuickGame();
    while (table().model.cardsHome == 0 && played < moves.size() && !HasFailure())
        playMoves(1);
    ASSERT_GT(table().model.cardsHome, 0);
    EXPECT_GT(engine::fx::particlesAlive(), 0);
}

TEST_F(GameScreenTest, VictoryMusicPlaysUnlessMusicIsMuted) {
    const std::pair<int, bool> cases[] = {
        {0, true}, {SETTINGS_MUTE_MUSIC, false}, {SETTINGS_MUTE_ALL, false}};
    for (auto [muted, heard] : cases) {
        settings[SETTINGS_MUTE_ALL] = settings[SETTINGS_MUTE_MUSIC] = 0;
        if (muted) settings[muted] = 1;
        engine::scenes().gotoScene(SCENE_MAIN_MENU);
        advance(1000);
        startQuickGame();
        playToTheWin();
        size_t before = engine::audio().recorded().size();
        advance(WIN_STAGE_TWO + 100);
        const auto& recorded = engine::audio().recorded();
        bool victory = std::any_of(recorded.begin() + before, recorded.end(), [](const auto& r) {
            return r.kind == engine::AudioRecord::Kind::Play && r.channel == CNL_VICTORY &&
                   r.file.find("victory.mp3") != std::string::npos;
        });
        EXPECT_EQ(victory, heard) << muted;
        advance(2500); // the celebration goes on either way
        EXPECT_TRUE(onStage("CONGRATULATIONS!")) << muted;
    }
}

TEST_F(GameScreenTest, FinishYesShowsThePartialResultAndNoLeavesEverythingAsItWas) {
    int before = storedPoints();
    startQuickGame();
    playMoves(60);
    ASSERT_GT(scoring().points, 0);
    int reached = scoring().points;

    tapMenuButton();
    advance(1100);
    tapOn(named("FINISH"));
    advance(300);
    auto window = engine::ui::findWindow(CONFIRM_FINISH);
    ASSERT_TRUE(window);
    double menuX = named("sideMenu")->x;
    int clock = scoring().gameClock;
    tapText(*window, NO);
    EXPECT_FALSE(engine::ui::findWindow(CONFIRM_FINISH));
    advance(2000);
    EXPECT_EQ(current(), SCENE_GAME);
    EXPECT_EQ(scoring().gameClock, clock + 2);
    EXPECT_EQ(named("sideMenu")->x, menuX);
    EXPECT_EQ(named("dimLayer")->alpha, 0.8);

    tapOn(named("FINISH"));
    advance(300);
    window = engine::ui::findWindow(CONFIRM_FINISH);
    ASSERT_TRUE(window);
    int seconds = scoring().gameClock;
    tapText(*window, YES);
    advance(400);
    expectResult(reached, seconds);
    int score = reached - seconds;
    EXPECT_EQ(storedPoints(), before + std::max(0, score));
}

TEST_F(GameScreenTest, LeavingDuringTheDealLeavesNothingOfItBehind) {
    waitForMenu();
    tapOn(named(BUTTON_QUICK_GAME));
    advance(300 + 1500); // the fade, then a third of the deal
    ASSERT_EQ(current(), SCENE_GAME);
    ASSERT_TRUE(table().model.busy);
    engine::runtime().key("back", engine::KeyEvent::Phase::Down);
    engine::runtime().key("back", engine::KeyEvent::Phase::Up);
    advance(300);
    auto window = engine::ui::findWindow(CONFIRM_FINISH);
    ASSERT_TRUE(window);
    int dealt = play().deal.cardsDealt;
    ASSERT_GT(dealt, 0);
    ASSERT_LT(dealt, 52);
    tapText(*window, YES);
    advance(6000);
    EXPECT_EQ(current(), SCENE_DECLARE_OFFLINE);
    // No step dealt another card: no card of the game is left anywhere.
    EXPECT_EQ(tableCardsOn(engine::runtime().stage().root()), 0);

    // The next game deals its own 52 cards and nothing more.
    tapOn(named("images/buttons/playAgain.png"));
    advance(300 + 4500);
    ASSERT_EQ(current(), SCENE_GAME);
    EXPECT_EQ(play().deal.cardsDealt, 52);
    EXPECT_EQ(tableCardsOn(engine::runtime().stage().root()), 52);
}

TEST_F(GameScreenTest, TheMenuOpensOnceForTwoQuickPressesAndShowsASnapshot) {
    startQuickGame();
    playMoves(20);
    tapMenuButton();
    advance(100);
    tapMenuButton(); // ignored: the first toggle still runs
    advance(1000);
    auto menu = named("sideMenu");
    EXPECT_LT(menu->x, Global.screenWidth);
    EXPECT_EQ(named("dimLayer")->alpha, 0.8);
    EXPECT_TRUE(onStage(" " + std::to_string(scoring().points)));
    std::string shownTime = " " + std::to_string(scoring().gameClock);
    EXPECT_TRUE(onStage(shownTime));
    advance(3000); // the clock runs on, the snapshot stays
    EXPECT_TRUE(onStage(shownTime));

    // The cards get no touches while the menu is open; touching the dim layer closes it.
    auto top = table().topCard(1);
    tap(top);
    advance(500);
    EXPECT_EQ(table().topCard(1), top);
    EXPECT_GT(menu->x, Global.screenWidth);
    advance(600);
    EXPECT_EQ(named("dimLayer")->alpha, 0);
    EXPECT_FALSE(onStage(shownTime));
}

TEST_F(GameScreenTest, TheMenuButtonFollowsColumnEight) {
    startQuickGame();
    advance(400);
    auto button = named("menuButton");
    double bottom = Global.screenHeight - 45, middle = Global.screenHeight / 2;
    // There is room below the dealt column 8: the button goes down.
    EXPECT_EQ(button->y, bottom);
    // Column 8 two rows longer reaches the button: it goes back to mid-height.
    auto top = table().topCard(8);
    top->y += 2 * cardSettings.yO;
    gameScreen().session()->hooks.menuMaybeMove();
    advance(400);
    EXPECT_EQ(button->y, middle);
    // An emptied column 8 sends it down again.
    auto column = std::exchange(table().model.columns[8], {});
    gameScreen().session()->hooks.menuMaybeMove();
    advance(400);
    EXPECT_EQ(button->y, bottom);
    table().model.columns[8] = column;
}

TEST_F(GameScreenTest, TheTipShowsInTheFirstSixQuickGamesAndLeavesAtTheFirstTouch) {
    const std::pair<int, bool> cases[] = {{0, true}, {5, true}, {6, false}};
    for (auto [started, shown] : cases) {
        info[INFO_ENTER_CASINO] = started;
        engine::scenes().gotoScene(SCENE_MAIN_MENU);
        advance(1000);
        startQuickGame();
        EXPECT_EQ(bool(onStage("DRAG AND DROP OR CLICK CARD...")), shown) << started;
        EXPECT_EQ(info[INFO_ENTER_CASINO], started + 1);
        tap(table().topCard(1));
        advance(2500);
        EXPECT_FALSE(onStage("DRAG AND DROP OR CLICK CARD...")) << started;
    }
}

TEST_F(GameScreenTest, TheBackKeyOpensTheFinishConfirmationOnce) {
    startQuickGame();
    engine::runtime().key("back", engine::KeyEvent::Phase::Down);
    engine::runtime().key("back", engine::KeyEvent::Phase::Up);
    auto window = engine::ui::findWindow(CONFIRM_FINISH);
    ASSERT_TRUE(window);
    engine::runtime().key("back", engine::KeyEvent::Phase::Down);
    engine::runtime().key("back", engine::KeyEvent::Phase::Up);
    EXPECT_EQ(engine::ui::findWindow(CONFIRM_FINISH), window);
}

class ChallengeEndTest : public GameScreenTest {
  protected:
    // The main menu sends the score the game hands over; no server takes part here.
    void SetUp() override {
        GameScreenTest::SetUp();
        engine::setForcedOffline(true);
    }
    void TearDown() override {
        engine::setForcedOffline(false);
        GameScreenTest::TearDown();
    }
    void startChallenge() {
        me.gameID = 77;
        me.id = "p1";
        me.isHost = 1;
        me.send = false;
        played = 0;
        makeDeck();
        setPileFromDeck(deck);
        engine::scenes().gotoScene(SCENE_GAME, {ANIM_FADE, 100, {{PARAM_IS_CHALLANGE, true}}});
        advance(4700);
        ASSERT_TRUE(isChallange);
        ASSERT_FALSE(table().model.busy);
        // The newest record is this game's; an earlier result of the test still waits beside it.
        auto stored = getOfflineGame();
        ASSERT_FALSE(stored.empty());
        EXPECT_EQ(stored.back().gameID, 77);
        EXPECT_EQ(stored.back().status, 9);
    }
    void expectHandedOver(int hands, int bankroll) {
        EXPECT_TRUE(onStage("SENDING SCORE..."));
        EXPECT_EQ(me.status, P_GAME_OVER);
        EXPECT_EQ(me.hands, hands);
        EXPECT_EQ(me.bankroll, bankroll);
        EXPECT_TRUE(me.send);
        advance(600);
        EXPECT_EQ(current(), SCENE_MAIN_MENU);
        EXPECT_FALSE(me.send); // the main menu took the score on its way
    }
};

TEST_F(ChallengeEndTest, AWinKeepsTheSecondsLeft) {
    startChallenge();
    playToTheWin();
    int left = scoring().gameClock;
    ASSERT_GT(left, 0);
    // The back key no longer offers FINISH, which would end the game without them.
    engine::runtime().key("back", engine::KeyEvent::Phase::Down);
    engine::runtime().key("back", engine::KeyEvent::Phase::Up);
    EXPECT_FALSE(engine::ui::findWindow(CONFIRM_FINISH));
    advance(3100);
    engine::runtime().tap(200, 300);
    expectHandedOver(left, 1378 + left);
}

TEST_F(ChallengeEndTest, FinishConfirmedAfterTheWinBeganKeepsTheSecondsLeft) {
    startChallenge();
    playMoves(moves.size() - 1);
    // The dialog opens while the last card is on its way home.
    const auto& last = moves.back();
    tap(last.kind == solver::Kind::FreeToHome ? table().cardIn(table().freeCells[last.from + 1])
                                              : table().topCard(last.from + 1));
    engine::runtime().key("back", engine::KeyEvent::Phase::Down);
    engine::runtime().key("back", engine::KeyEvent::Phase::Up);
    auto window = engine::ui::findWindow(CONFIRM_FINISH);
    ASSERT_TRUE(window);
    for (int i = 0; i < 200 && !gameScreen().winStarted(); ++i)
        advance(5);
    ASSERT_TRUE(gameScreen().winStarted());
    int left = scoring().gameClock;
    ASSERT_GT(left, 0);
    tapText(*window, YES);
    expectHandedOver(left, 1378 + left);
}

TEST_F(ChallengeEndTest, FinishAndTheCountdownReportNoSecondsLeft) {
    startChallenge();
    playMoves(30);
    int reached = scoring().points;
    tapMenuButton();
    advance(1100);
    tapOn(named("FINISH"));
    advance(300);
    tapText(*engine::ui::findWindow(CONFIRM_FINISH), YES);
    expectHandedOver(0, reached);

    removeLoading();
    advance(600);
    startChallenge();
    playMoves(10);
    reached = scoring().points;
    // To the clock's end, but not past the main menu, which sends the score on entry.
    advance((scoring().gameClock - 1) * 1000);
    for (int i = 0; i < 100 && !onStage("SENDING SCORE..."); ++i)
        advance(50);
    expectHandedOver(0, reached);
}

TEST_F(GameScreenTest, TheSideMenuAndFinishAreReachedByKeys) {
    // Without undo the menu holds FINISH and BACK TO GAME, FINISH first.
    settings[SETTINGS_UNDO_QUICK_GAMES] = 0;
    startQuickGame();
    auto press = [](const std::string& name) {
        engine::runtime().key(name, engine::KeyEvent::Phase::Down);
        engine::runtime().key(name, engine::KeyEvent::Phase::Up);
    };
    auto menu = named("sideMenu");
    press("f10");
    advance(1100);
    EXPECT_LT(menu->x, Global.screenWidth);
    ASSERT_TRUE(named("menuChoice"));
    EXPECT_EQ(named("menuChoice")->y, named("FINISH")->y);
    // The table keeps still under the open menu: the arrows choose a button.
    press("down");
    EXPECT_EQ(named("menuChoice")->y, named("BACK TO GAME")->y);
    EXPECT_FALSE(play().keys.focus());
    press("enter");
    advance(1100);
    EXPECT_GT(menu->x, Global.screenWidth);
    EXPECT_FALSE(named("menuChoice")->isVisible);

    press("tab"); // on the table again, the keys move the focus
    EXPECT_TRUE(play().keys.focus());
    press("m");
    advance(1100);
    press("space");
    EXPECT_TRUE(engine::ui::findWindow(CONFIRM_FINISH));
    press("enter"); // nothing chosen yet in the window: nothing happens
    EXPECT_TRUE(engine::ui::findWindow(CONFIRM_FINISH));
    press("tab"); // YES
    press("enter");
    EXPECT_FALSE(engine::ui::findWindow(CONFIRM_FINISH));
    advance(1000);
    EXPECT_EQ(current(), SCENE_DECLARE_OFFLINE);
}
