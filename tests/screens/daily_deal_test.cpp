// The day's deal through the real start-up and a real game server whose clock the test sets: the
// main menu's DAILY DEAL deals the server's deal for every player, without undo; the first
// finished game of the day goes on the day's board and a second does not; a game played offline
// is kept over a restart and sent later; and a server that cannot be reached or answers badly is
// told to the player in words. The screens it shows are drawn into <build>/screenshots/ for a
// person to look at.

#include "game_screen_fixture.h"

#include "accounts/session.h"
#include "app/message_box.h"
#include "app/quick_deal.h"
#include "online/daily_requests.h"
#include "protocol/deal_number.h"
#include "screens/daily_deal.h"
#include "screens/leaderboard.h"
#include "screens/main_menu.h"
#include "sound/pump.h"
#include "storage/daily_deals.h"
#include "storage/days.h"
#include "support/recording_server.h"
#include "support/screenshot_window.h"
#include "support/server_process.h"

#include "engine/net/connection.h"
#include "engine/net/http.h"

#include <gmock/gmock.h>

#include <memory>

namespace {

constexpr long long NOON = 1799064000; // 2027-01-04 12:00:00 UTC
const std::string TODAY = "2027-01-04";

class DailyDealTest : public GameScreenTest {
  protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        fixedQuickDeal.reset();
        setDateClock([] { return static_cast<std::time_t>(NOON); });
        engine::setConsoleSink([](const std::string&) {});
    }
    void TearDown() override {
        engine::cancelAllHttpRequests();
        setDateClock({});
        GameScreenTest::TearDown();
    }

    void useServer(const std::string& url) { config.values["server_url"] = url; }
    void startServer() {
        server = std::make_unique<servertest::ServerProcess>(
            std::vector<std::string>{"--clock-start", std::to_string(NOON)});
        useServer(server->url("/"));
    }
    // A registered player of the server, logged in on this device as its login screens would
    // leave it (the saved login included).
    void logIn(const std::string& id, const std::string& name) {
        ASSERT_EQ(server
                      ->post("createUser.php", {{"id", id},
                                                {"player1", name},
                                                {"country", "44"},
                                                {"fbID", "NULL"},
                                                {"pwd", "0123456789abcdef0123456789abcdef"}})
                      .body,
                  "OK");
        me = Player{};
        me.id = id;
        me.username = name;
        me.country = 44;
        me.loginMethod = 1;
        me.session = servertest::sessionOf(id);
        parseSessionTokenSave();
    }
    int serversDealNumber() {
        return server->postJson("dailyDeal.php", {}).at("dealNumber").get<int>();
    }
    // The day's board as the server answers it: each row's name and value.
    std::vector<std::pair<std::string, long long>> board() {
        std::vector<std::pair<std::string, long long>> rows;
        for (const auto& row :
             server->postJson("dailyBoard.php", {{"player", "0"}, {"type", "1"}, {"world", "1"}}))
            rows.emplace_back(row.at(1).get<std::string>(), row.at(2).get<long long>());
        return rows;
    }

    static void waitForRequests() {
        ASSERT_TRUE(pumpUntil([] { return engine::httpRequestsInFlight() == 0; },
                              std::chrono::seconds(60)));
    }
    // DAILY DEAL on the main menu; the server may judge the day's deal first.
    void pressDailyDeal() {
        ASSERT_EQ(current(), SCENE_MAIN_MENU);
        waitForMenu();
        tapOn(named(BUTTON_DAILY_DEAL));
        waitForRequests();
        advance(300);
    }
    // Into the game and through its deal.
    void playDailyDeal() {
        pressDailyDeal();
        ASSERT_EQ(current(), SCENE_GAME);
        advance(4500);
        ASSERT_FALSE(table().model.busy);
    }
    // FINISH after `seconds` more of play; answers the score the result screen shows.
    int finishAfter(int seconds) {
        advance(seconds * 1000);
        tapMenuButton();
        advance(1100);
        tapOn(named("FINISH"));
        advance(300);
        auto window = engine::ui::findWindow(CONFIRM_FINISH);
        EXPECT_TRUE(window);
        if (!window) return 0;
        tapText(*window, YES);
        advance(400);
        EXPECT_EQ(current(), SCENE_DECLARE_OFFLINE);
        waitForRequests();
        return gamePoints - gameTime;
    }
    // The day's board through the main menu's chooser.
    void openDailyBoard() {
        backToMenu();
        waitForMenu();
        leaderboardChoose();
        advance(700);
        tapOn(named(BUTTON_CHOOSE_DAILY));
        ASSERT_TRUE(pumpUntil([] {
            return engine::scenes().currentName() == SCENE_LEADERBOARD &&
                   engine::httpRequestsInFlight() == 0;
        }));
        advance(700);
    }
    std::string dailyCaption() {
        auto text = std::dynamic_pointer_cast<engine::Text>(named("dailyResult"));
        return text ? text->text() : "(none)";
    }
    void backToMenu() {
        engine::scenes().gotoScene(SCENE_MAIN_MENU, {ANIM_FADE, 250, {}});
        advance(300);
    }
    // The device is switched off and on: the game starts again from its files.
    void restart() {
        engine::cancelAllHttpRequests();
        closeDB();
        engine::scenes().reset();
        engine::runtime().shutdown();
        me = Player{};
        startRuntime(screen.first, screen.second);
        launch();
        advance(1400);
    }
    // Every text of the message box; none without one.
    static std::vector<std::string> messageShown() {
        auto window = engine::ui::findWindow(MSGBOX);
        return window ? displayTexts(*window) : std::vector<std::string>{};
    }
    static std::vector<std::string> displayTexts(const engine::Group& group) {
        std::vector<std::string> found;
        for (const auto& child : group.children()) {
            if (auto* text = dynamic_cast<const engine::Text*>(child.get()))
                found.push_back(text->text());
            if (auto* inner = dynamic_cast<const engine::Group*>(child.get()))
                for (auto& t : displayTexts(*inner))
                    found.push_back(t);
        }
        return found;
    }

    std::unique_ptr<servertest::ServerProcess> server;
};

TEST_F(DailyDealTest, EveryPlayerIsDealtTheServersDealOfTheDay) {
    startServer();
    int number = serversDealNumber();
    for (const auto& [id, name] : {std::pair{"101", "ada"}, std::pair{"102", "bea"}}) {
        logIn(id, name);
        backToMenu();
        playDailyDeal();
        EXPECT_EQ(tableDeal(), protocol::classicDeal(number)) << name;
        auto caption = std::dynamic_pointer_cast<engine::Text>(named("dealNumber"));
        ASSERT_TRUE(caption);
        EXPECT_EQ(caption->text(), "DAILY #" + std::to_string(number));
        finishAfter(1);
        backToMenu();
    }
}

TEST_F(DailyDealTest, NoMoveOfTheDailyDealIsTakenBack) {
    ASSERT_EQ(settings[SETTINGS_UNDO_QUICK_GAMES], 1) << "undo is on for quick games";
    startServer();
    backToMenu();
    playDailyDeal();
    // Any card may go to a free cell.
    TableCardRef top = table().topCard(1);
    ASSERT_TRUE(top);
    drag(top, at(table().freeCells[1]));
    settle();
    ASSERT_EQ(pileName(top), "f1");
    auto moved = table().model.spots;
    engine::runtime().key("z", engine::KeyEvent::Phase::Down, false, true);
    engine::runtime().key("z", engine::KeyEvent::Phase::Up, false, true);
    EXPECT_FALSE(play().undo());
    EXPECT_EQ(table().model.spots, moved);
    EXPECT_FALSE(named("UNDO"));
}

TEST_F(DailyDealTest, TheFirstFinishedGameOfTheDayIsTheEntryOnTheDaysBoard) {
    startServer();
    logIn("101", "ada");
    openDailyBoard();
    EXPECT_TRUE(onStage("DAILY " + LEADERBOARD));
    EXPECT_TRUE(onStage(DAILY_BOARD_EMPTY)) << "no game of the day yet";

    backToMenu();
    playDailyDeal();
    int first = finishAfter(10);
    EXPECT_EQ(dailyCaption(), "ON THE DAILY BOARD");
    using Rows = std::vector<std::pair<std::string, long long>>;
    EXPECT_EQ(board(), (Rows{{"ada", first}}));

    backToMenu();
    playDailyDeal();
    int second = finishAfter(3);
    EXPECT_NE(second, first);
    EXPECT_EQ(dailyCaption(), "ONLY THE DAY'S FIRST GAME COUNTS");
    EXPECT_EQ(board(), (Rows{{"ada", first}}));

    openDailyBoard();
    EXPECT_TRUE(onStage("score: " + std::to_string(first)));
    EXPECT_FALSE(onStage(DAILY_BOARD_EMPTY));
}

TEST_F(DailyDealTest, AGamePlayedOfflineIsKeptOverARestartAndSentOnceTheServerAnswers) {
    startServer();
    logIn("101", "ada");
    backToMenu(); // the menu learns the day's deal
    waitForRequests();
    engine::setForcedOffline(true);
    playDailyDeal();
    EXPECT_EQ(tableDeal(), protocol::classicDeal(serversDealNumber()));
    int score = finishAfter(7);
    EXPECT_EQ(dailyCaption(), "KEPT: SENT WHEN ONLINE");

    restart();
    EXPECT_EQ(dailyResultState("101", TODAY), DailyResultState::Waiting);
    EXPECT_TRUE(board().empty());
    engine::setForcedOffline(false);
    backToMenu();
    waitForRequests();
    EXPECT_EQ(dailyResultState("101", TODAY), DailyResultState::Taken);
    using Rows = std::vector<std::pair<std::string, long long>>;
    EXPECT_EQ(board(), (Rows{{"ada", score}}));
}

// A kept result is done with once the server takes it or refuses it for good, and waits through
// anything else.
TEST_F(DailyDealTest, AKeptResultWaitsThroughEveryAnswerButATakingOrAFinalRefusal) {
    struct Case {
        const char* what;
        ScriptedReply reply;
        DailyResultState after;
    };
    const Case cases[] = {
        {"taken", {"OK"}, DailyResultState::Taken},
        {"another day", {"e5", 400}, DailyResultState::Refused},
        {"an unknown player", {"e3", 400}, DailyResultState::Refused},
        {"the store is down", {"e6", 503}, DailyResultState::Waiting},
        {"an error page", {"<html>Bad gateway</html>", 502}, DailyResultState::Waiting},
    };
    RecordingServer recorder;
    useServer(recorder.url());
    me.id = "101";
    me.username = "ada";
    me.session = std::string(64, 'a');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string date = "2027-01-0" + std::to_string(&c - cases + 1);
        ASSERT_TRUE(keepDailyResult({"101", date, 617, 40, 12}));
        recorder.reply("dailyResult.php", c.reply);
        recorder.clear();
        bool finished = false;
        sendDailyResults([&] { finished = true; });
        ASSERT_TRUE(pumpUntil([&] { return finished; }));
        EXPECT_EQ(dailyResultState("101", date), c.after);
        auto sent = recorder.requests();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].fieldNames(), (std::vector<std::string>{"playerID", "date", "dealNumber",
                                                                  "points", "seconds"}));
        EXPECT_EQ(sent[0].field("date"), date);
        EXPECT_EQ(sent[0].authorization, "Bearer " + *me.session);
        if (c.after == DailyResultState::Waiting) settleDailyResult("101", date, false);
    }
}

TEST_F(DailyDealTest, WithoutTheDaysDealThePlayerIsToldWhyAndStaysOnTheMenu) {
    struct Case {
        const char* what;
        bool offline;
        std::optional<ScriptedReply> reply; // none: nothing listens
        std::string message;
    };
    const std::string down = "The server is currently down.\nPlease try again later.";
    const Case cases[] = {
        {"no connection", true, {}, NO_NET + "?\n" + DAILY_NEEDS_SERVER},
        {"nothing listens", false, {}, NETWORK_ERROR},
        {"a refusal", false, ScriptedReply{"e6", 503}, ERROR + " (e6)\n" + TRY_AGAIN},
        {"an error page", false, ScriptedReply{"<html>Bad gateway</html>", 200}, down},
        {"a date that is none", false, ScriptedReply{R"({"date": "today", "dealNumber": 5})"},
         down},
        {"a deal out of range", false,
         ScriptedReply{R"({"date": "2027-01-04", "dealNumber": 1000001})"}, down},
    };
    RecordingServer recorder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::setForcedOffline(c.offline);
        useServer(c.reply ? recorder.url() : "http://127.0.0.1:0/");
        if (c.reply) recorder.reply("dailyDeal.php", *c.reply);
        pressDailyDeal();
        EXPECT_EQ(current(), SCENE_MAIN_MENU);
        EXPECT_THAT(messageShown(), ::testing::IsSupersetOf({DAILY_DEAL, c.message}));
        closeConfirm();
        advance(300);
    }
    // A deal the server named earlier today is played all the same.
    keepDailyDeal(TODAY, 617);
    useServer("http://127.0.0.1:0/");
    engine::setForcedOffline(false);
    pressDailyDeal();
    EXPECT_EQ(current(), SCENE_GAME);
    EXPECT_EQ(quickDeal.number, 617);
}

class DailyDealScreenshot : public DailyDealTest {
  protected:
    void SetUp() override {
        screen = {screenshotWindow().width, screenshotWindow().height};
        DailyDealTest::SetUp();
    }
    void shoot(const std::string& name) {
        ASSERT_TRUE(engine::runtime().capture(screenshotWindow().file(name)));
    }
};

TEST_F(DailyDealScreenshot, TheMenuTheGameTheResultAndTheBoardOfTheDay) {
    waitForMenu(); // the shared background has faded in
    startServer();
    logIn("101", "ada");
    openDailyBoard();
    shoot("daily_board_empty.png");
    backToMenu();
    waitForMenu();
    advance(1500);
    shoot("daily_main_menu.png");
    playDailyDeal();
    advance(5000);
    tapMenuButton();
    advance(1100);
    shoot("daily_side_menu.png");
    tapOn(named("FINISH"));
    advance(300);
    auto window = engine::ui::findWindow(CONFIRM_FINISH);
    ASSERT_TRUE(window);
    tapText(*window, YES);
    advance(400);
    waitForRequests();
    advance(1500);
    shoot("daily_result.png");
    openDailyBoard();
    advance(800);
    shoot("daily_board.png");
}

} // namespace
