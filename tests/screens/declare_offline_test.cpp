// The quick-game result screen through the real start-up on the headless backend.

#include "support/display_texts.h"
#include "support/game_fixture.h"
#include "support/landing.h"

#include "app/config.h"
#include "app/constants.h"
#include "app/flags.h"
#include "app/globals.h"
#include "app/message_box.h"
#include "app/quick_deal.h"
#include "app/screen_kit.h"
#include "app/sound.h"
#include "screens/deal_chooser.h"
#include "screens/declare_offline.h"
#include "storage/rows.h"

#include "engine/audio/audio.h"
#include "engine/net/connection.h"
#include "engine/platform/console.h"
#include "engine/ui/text_field.h"
#include "engine/ui/window.h"

#include <fstream>
#include <vector>

namespace {

class DeclareOfflineTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        keepConsole();
        // This screen is the only one there is, and each test names the screens it goes to,
        // whatever else the game registers.
        startUp();
        engine::scenes().reset();
        engine::scenes().registerScene(SCENE_DECLARE_OFFLINE,
                                       [] { return std::make_unique<DeclareOffline>(); });
        config.values["game_page"] = "https://maker.example/freecell/";
    }

    static void advance(engine::Millis ms) { engine::runtime().advance(ms); }
    static void land(const std::string& name) {
        engine::scenes().registerScene(name, [] { return std::make_unique<Landing>(); });
    }

    // The way the game screen comes here, then time for the buttons to grow in.
    void showResult(int points, int seconds) {
        // Both globals must be set before the scene change, because the screen takes its numbers
        // from them when it is built.
        gamePoints = points;
        gameTime = seconds;
        ASSERT_TRUE(engine::scenes().gotoScene(SCENE_DECLARE_OFFLINE, {ANIM_FADE, 250, {}}));
        advance(1200);
    }

    static engine::Group& view() { return *engine::scenes().current()->view; }
    static engine::DisplayRef control(const std::string& image) { return view().findByName(image); }
    // Touches the point where the object lies instead of calling its handler, so anything covering
    // the button would make the test fail. A missing object ends this helper but not the calling
    // test.
    static void tap(const std::string& image) {
        auto object = control(image);
        ASSERT_TRUE(object) << image;
        auto p = object->contentPosition();
        engine::runtime().tap(p.x, p.y);
    }
    static std::string current() { return engine::scenes().currentName(); }
};

const std::string MAIN_MENU_BUTTON = "images/buttons/mainMenu.png";
const std::string PLAY_AGAIN_BUTTON = "images/buttons/playAgain.png";

TEST_F(DeclareOfflineTest, RowsShowPointsTimeAndAScoreNeverBelowZero) {
    struct Case {
        int points, seconds;
        std::vector<std::string> values;
    };
    const Case cases[] = {{1200, 300, {"1200", "-300", "900"}},
                          {100, 250, {"100", "-250", "0"}},
                          {1234567, 59, {"1234567", "-59", "1234508"}}};
    for (const auto& c : cases) {
        showResult(c.points, c.seconds);
        std::vector<const engine::Text*> texts;
        collectTexts(view(), texts);
        // Three rows of two, then the deal chooser's field and its button.
        ASSERT_EQ(texts.size(), 8u);
        const char* labels[] = {"POINTS", "TIME", "SCORE"};
        for (int row = 0; row < 3; ++row) {
            const auto* label = texts[2 * row];
            const auto* value = texts[2 * row + 1];
            EXPECT_EQ(label->text(), labels[row]);
            EXPECT_EQ(value->text(), c.values[row]) << labels[row];
            EXPECT_EQ(label->fontSize, 70);
            // Labels share a left edge, values a right edge to their right, one line each.
            EXPECT_EQ(label->anchorX, 0);
            EXPECT_EQ(value->anchorX, 1);
            EXPECT_EQ(label->x, texts[0]->x);
            EXPECT_EQ(value->x, texts[1]->x);
            EXPECT_GT(value->x - value->width * value->xScale,
                      label->x + label->width * label->xScale);
            EXPECT_EQ(value->y, label->y);
            if (row > 0) {
                EXPECT_GT(label->y, texts[2 * row - 2]->y);
            }
        }
    }
}

TEST_F(DeclareOfflineTest, BuildFlagsDecideTheOnlineIcons) {
    struct Case {
        bool noOnline, noFacebook;
        std::string gamePage; // what every share links to
        bool leaderboard, share;
        double leaderboardOffset;
    };
    const std::string page = "https://maker.example/freecell/";
    const Case cases[] = {{false, false, page, true, true, -55},
                          {false, false, "", true, false, 0},
                          {false, true, page, true, false, 0},
                          {true, false, page, false, false, 0},
                          {true, true, page, false, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.noOnline << c.noFacebook << " " << c.gamePage);
        noOnline = c.noOnline;
        noFacebook = c.noFacebook;
        config.values["game_page"] = c.gamePage;
        showResult(10, 5);
        double middle = Global.screenWidth / 2;
        auto board = control(BUTTON_ACHIEVEMENTS);
        auto share = control(BUTTON_SHARE);
        ASSERT_EQ(board != nullptr, c.leaderboard);
        ASSERT_EQ(share != nullptr, c.share);
        if (board) {
            EXPECT_EQ(board->x, middle + c.leaderboardOffset);
            EXPECT_EQ(board->width, 90);
            EXPECT_GT(board->y, Global.screenHeight * 0.8); // at the bottom
        }
        if (share) {
            EXPECT_EQ(share->x, middle + 55);
        }
        // The two picture buttons stand in every build.
        EXPECT_TRUE(control(MAIN_MENU_BUTTON));
        EXPECT_TRUE(control(PLAY_AGAIN_BUTTON));
    }
}

TEST_F(DeclareOfflineTest, ButtonsGoToTheirScreensByName) {
    land(SCENE_MAIN_MENU);
    land(SCENE_GAME);
    const std::pair<std::string, std::string> cases[] = {{MAIN_MENU_BUTTON, SCENE_MAIN_MENU},
                                                         {PLAY_AGAIN_BUTTON, SCENE_GAME}};
    for (const auto& [button, scene] : cases) {
        showResult(500, 60);
        // Remembering the count before the tap keeps sounds from the start-up and from earlier
        // cases out of the search below.
        size_t clicks = engine::audio().recorded().size();
        tap(button);
        // The current name changes as soon as the fade begins, so the transition has to be checked
        // separately.
        EXPECT_EQ(current(), scene);
        EXPECT_TRUE(engine::scenes().inTransition()); // the 250 ms fade
        advance(270);
        EXPECT_FALSE(engine::scenes().inTransition());
        bool clicked = false;
        for (size_t i = clicks; i < engine::audio().recorded().size(); ++i)
            clicked |= engine::audio().recorded()[i].file == Sound.sndClick[1].file;
        EXPECT_TRUE(clicked) << button;
    }

    // The back key goes to the main menu over 300 ms.
    showResult(500, 60);
    // At 250 ms the change is still running and at 320 ms it is over, which tells this fade from
    // the shorter one of the buttons.
    engine::runtime().key("back", engine::KeyEvent::Phase::Down);
    engine::runtime().key("back", engine::KeyEvent::Phase::Up);
    EXPECT_EQ(current(), SCENE_MAIN_MENU);
    advance(250);
    EXPECT_TRUE(engine::scenes().inTransition());
    advance(70);
    EXPECT_FALSE(engine::scenes().inTransition());
}

// The words of the message box, when one is open.
std::vector<std::string> messageBoxWords() {
    std::vector<std::string> words;
    auto box = engine::ui::findWindow(MSGBOX);
    if (!box) return words;
    std::vector<const engine::Text*> texts;
    collectTexts(*box, texts);
    for (const auto* t : texts)
        words.push_back(t->text());
    return words;
}

TEST_F(DeclareOfflineTest, TheSameDealAgainOrADealByItsNumber) {
    land(SCENE_GAME);
    quickDeal = {.number = 617};
    showResult(500, 60);
    tap("REPLAY DEAL #617");
    EXPECT_EQ(current(), SCENE_GAME);
    EXPECT_EQ(quickDeal.chosen, 617);

    quickDeal = {.number = 617};
    showResult(500, 60);
    auto field = std::dynamic_pointer_cast<engine::ui::TextField>(control("dealNumberField"));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->shownText(), "DEAL #");
    for (const char* wrong : {"", "0", "1000001", "12a"}) {
        field->setText(wrong);
        tap("PLAY DEAL");
        EXPECT_EQ(current(), SCENE_DECLARE_OFFLINE) << wrong;
        auto words = messageBoxWords();
        EXPECT_NE(std::find(words.begin(), words.end(), DEAL_NUMBER_WRONG), words.end()) << wrong;
        EXPECT_EQ(quickDeal.chosen, std::nullopt);
        closeConfirm();
        advance(400);
    }
    field->setText("11982");
    tap("PLAY DEAL");
    EXPECT_EQ(current(), SCENE_GAME);
    EXPECT_EQ(quickDeal.chosen, 11982);

    // A deal without a number (a fixed one) has no button to replay it.
    quickDeal = {};
    showResult(500, 60);
    EXPECT_FALSE(control("REPLAY DEAL #0"));
    std::vector<const engine::Text*> texts;
    collectTexts(view(), texts);
    for (const auto* t : texts)
        EXPECT_EQ(t->text().find("REPLAY"), std::string::npos);
}

TEST_F(DeclareOfflineTest, AReleaseOffTheButtonStillActsButAMissedPressDoesNothing) {
    land(SCENE_MAIN_MENU);
    showResult(500, 60);
    auto p = control(MAIN_MENU_BUTTON)->contentPosition();
    // The touch begins on empty space and ends on the button. The button must have received the
    // press itself for a release to count.
    engine::runtime().touch(engine::TouchPhase::Began, p.x + 400, p.y + 200); // on no control
    engine::runtime().touch(engine::TouchPhase::Ended, p.x, p.y);
    EXPECT_EQ(current(), SCENE_DECLARE_OFFLINE);
    // Here the press starts on the button, which then keeps the touch: the release 300 units away
    // in both directions still opens the menu.
    engine::runtime().touch(engine::TouchPhase::Began, p.x, p.y);
    engine::runtime().touch(engine::TouchPhase::Moved, p.x + 300, p.y + 300);
    engine::runtime().touch(engine::TouchPhase::Ended, p.x + 300, p.y + 300);
    EXPECT_EQ(current(), SCENE_MAIN_MENU);
}

TEST_F(DeclareOfflineTest, UnknownTargetsLeaveTheScreenAsItIs) {
    // No share screen is registered yet.
    for (const auto& button : {BUTTON_SHARE}) {
        showResult(1200, 300);
        // Cleared after the screen is up, so that the one line expected below can come from the
        // tap alone.
        console.clear();
        tap(button);
        advance(600);
        EXPECT_EQ(current(), SCENE_DECLARE_OFFLINE) << button;
        ASSERT_EQ(console.size(), 1u) << button;
        EXPECT_NE(console[0].find("no scene named"), std::string::npos);
        // The failed change must leave the old view in place with its controls, not half taken
        // down.
        EXPECT_TRUE(control(button)) << button;
    }
}

TEST_F(DeclareOfflineTest, WithoutAConnectionTheLeaderboardOnlyShowsTheMessageBox) {
    engine::setForcedOffline(true);
    showResult(1200, 300);
    tap(BUTTON_ACHIEVEMENTS);
    advance(600);
    auto box = engine::ui::findWindow(MSGBOX);
    ASSERT_TRUE(box);
    std::vector<const engine::Text*> texts;
    collectTexts(*box, texts);
    std::vector<std::string> words;
    for (const auto* t : texts)
        words.push_back(t->text());
    // The texts are looked up by content, so their order in the box does not matter: a title, the
    // message and the button.
    EXPECT_NE(std::find(words.begin(), words.end(), LEADERBOARD), words.end());
    EXPECT_NE(std::find(words.begin(), words.end(), NO_NET + "?"), words.end());
    EXPECT_NE(std::find(words.begin(), words.end(), OK), words.end());
    EXPECT_TRUE(loadingPage.expired());
    // Still 1 and no login scene: the connection is checked before anything is noted for a login,
    // so the tap leaves no pending action behind.
    EXPECT_EQ(Global.actionAfterLogin, 1);
    EXPECT_FALSE(Global.loginScene);
    EXPECT_EQ(current(), SCENE_DECLARE_OFFLINE);
}

class DeclareOfflineOnline : public DeclareOfflineTest {
  protected:
    void SetUp() override {
        DeclareOfflineTest::SetUp();
        // These tests need a real network interface. A skip in SetUp keeps the test body from
        // running, so a machine without one reports them as skipped, not failed.
        if (!engine::isConnected()) GTEST_SKIP() << "this machine has no network interface up";
    }
};

TEST_F(DeclareOfflineOnline, APlayerNotLoggedInGoesToTheLoginScreens) {
    land(SCENE_LOGIN_MENU);
    land(SCENE_LOGIN_CUSTOM);
    const std::pair<bool, std::string> cases[] = {{false, SCENE_LOGIN_MENU},
                                                  {true, SCENE_LOGIN_CUSTOM}};
    for (const auto& [withoutFacebook, scene] : cases) {
        noFacebook = withoutFacebook;
        // The previous case left 7 and a scene name here. Without the reset the second case would
        // pass even if the tap stored nothing.
        Global.actionAfterLogin = 1;
        Global.loginScene.reset();
        showResult(1200, 300);
        tap(BUTTON_ACHIEVEMENTS);
        EXPECT_EQ(Global.actionAfterLogin, 7);
        // The screen the player came from is kept, while noFacebook decides which of the two login
        // screens opens.
        EXPECT_EQ(Global.loginScene, SCENE_DECLARE_OFFLINE);
        EXPECT_EQ(current(), scene);
        advance(600);
        EXPECT_TRUE(loadingPage.expired());
        EXPECT_FALSE(engine::ui::findWindow(MSGBOX));
    }
}

TEST_F(DeclareOfflineOnline, ALoggedInPlayerGoesOnToTheScoreLeaderboard) {
    land(SCENE_LEADERBOARD);
    // These fields make the player count as logged in, so the tap passes over the login screens
    // and goes straight to the leaderboard.
    me.username = "ada";
    me.id = "12345678901234";
    me.country = 5;
    me.loginMethod = 1;
    showResult(1200, 300);
    tap(BUTTON_ACHIEVEMENTS);
    EXPECT_EQ(current(), SCENE_LEADERBOARD);
    // The Landing screen keeps the parameters it was opened with, which shows that the score list
    // was asked for and not another one.
    EXPECT_EQ(engine::param<int>(Landing::given, "leaderboardID", 0), 2);
    EXPECT_EQ(engine::param<std::string>(Landing::given, "title", ""), "SCORE " + LEADERBOARD);
    // The login was saved on the way.
    EXPECT_TRUE(std::filesystem::exists(documents() / "lq_st.txt"));
}

TEST_F(DeclareOfflineOnline, ALeaderboardThatCannotOpenLeavesNoOverlayBehind) {
    // The player is logged in but no leaderboard screen is registered, so the change fails after
    // the loading overlay has been asked for.
    me.username = "ada";
    me.country = 5;
    showResult(1200, 300);
    console.clear();
    tap(BUTTON_ACHIEVEMENTS);
    EXPECT_EQ(current(), SCENE_DECLARE_OFFLINE);
    ASSERT_EQ(console.size(), 1u);
    EXPECT_NE(console[0].find(SCENE_LEADERBOARD), std::string::npos);
    advance(600);
    EXPECT_TRUE(loadingPage.expired());
    // The screen still answers touches.
    land(SCENE_MAIN_MENU);
    // An overlay left behind would catch this tap, so reaching the menu shows that nothing covers
    // the screen.
    tap(MAIN_MENU_BUTTON);
    EXPECT_EQ(current(), SCENE_MAIN_MENU);
}

TEST_F(DeclareOfflineTest, MenuMusicFollowsTheMuteSettings) {
    auto& audio = engine::audio();
    settings[SETTINGS_MUTE_ALL] = 0;
    settings[SETTINGS_MUTE_MUSIC] = 0;
    showResult(1, 1);
    ASSERT_TRUE(audio.isPlaying(CNL_MUSIC));
    // Other sounds may be recorded after the music, so the loop looks for the last entry with the
    // music's file. The last entry of the list is just a starting value.
    const auto* started = &audio.recorded().back();
    for (const auto& r : audio.recorded())
        if (r.file == Sound.sndMainMusic.file) started = &r;
    EXPECT_EQ(started->channel, CNL_MUSIC);
    EXPECT_EQ(started->loops, -1);
    EXPECT_EQ(started->fade, 4000);

    // Playing already: not started again.
    size_t plays = audio.recorded().size();
    // Opening the screen again while the music plays must add no second start, so the entries
    // recorded from here on are searched for its file.
    showResult(1, 1);
    for (size_t i = plays; i < audio.recorded().size(); ++i)
        EXPECT_NE(audio.recorded()[i].file, Sound.sndMainMusic.file);

    // The setting takes effect when the screen is next opened: that stops the music already
    // playing, and opening it once more must not start it again.
    settings[SETTINGS_MUTE_MUSIC] = 1;
    showResult(1, 1);
    EXPECT_FALSE(audio.isPlaying(CNL_MUSIC));
    showResult(1, 1);
    EXPECT_FALSE(audio.isPlaying(CNL_MUSIC));
}

} // namespace
