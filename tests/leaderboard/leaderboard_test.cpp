// The leaderboard screen against a real brindle-server seeded with players: who sees which board,
// what the game sends, the points it uploads, the places, medals and the own row it draws, and the
// profile pictures it fetches.

#include "leaderboard_fixture.h"

#include "app/flags.h"
#include "app/message_box.h"
#include "storage/mirrors.h"
#include "storage/rows.h"

#include "engine/ui/window.h"

#include <sqlite3.h>

namespace lbtest {
namespace {

// Every text of the alerts on screen, in order.
std::vector<std::string> alertTexts() {
    std::vector<std::string> texts;
    // The lambda calls itself for nested groups, which needs a named std::function. Children are
    // visited depth first, so the texts come out in child order.
    std::function<void(const engine::Group&)> walk = [&](const engine::Group& group) {
        for (const auto& child : group.children()) {
            if (auto* text = dynamic_cast<const engine::Text*>(child.get()))
                texts.push_back(text->text());
            else if (auto* inner = dynamic_cast<const engine::Group*>(child.get()))
                walk(*inner);
        }
    };
    // Starting at the alerts' own group keeps the texts of the screen underneath out of the
    // result.
    walk(*engine::runtime().stage().alerts());
    return texts;
}

// Looks through nested groups at any depth and matches the whole text, not a part of it.
bool hasText(const engine::Group& group, const std::string& wanted) {
    for (const auto& child : group.children()) {
        auto* text = dynamic_cast<const engine::Text*>(child.get());
        if (text && text->text() == wanted) return true;
        auto* inner = dynamic_cast<const engine::Group*>(child.get());
        if (inner && hasText(*inner, wanted)) return true;
    }
    return false;
}

const engine::Color GOLD{1, 215 / 255.0, 0, 1};
// The channels are compared exactly, so a rounded 0.843 in place of 215 / 255 would not count as
// gold. Alpha is left out of the comparison.
bool isGold(const engine::DisplayObject& object) {
    return object.tint.r == GOLD.r && object.tint.g == GOLD.g && object.tint.b == GOLD.b;
}

using LeaderboardTest = LeaderboardFixture;

TEST_F(LeaderboardTest, APlayerNotLoggedInSeesTheTopOfAllPlayersAndMyPositionAsksForALogin) {
    makePlayer("101", "Anna", 900);
    makePlayer("102", "Ben", 800, 7);
    // Each pair holds the value for noFacebook and the login screen that "My position" must then
    // lead to.
    const std::pair<bool, std::string> cases[] = {{false, SCENE_LOGIN_MENU},
                                                  {true, SCENE_LOGIN_CUSTOM}};
    for (const auto& [withoutFacebook, loginScreen] : cases) {
        noFacebook = withoutFacebook;
        // The first round leaves the scope set to true, as checked below, so it is cleared again
        // to make the second round start without one.
        world.reset();
        Global.leaderboard = SCORE_BOARD;
        // The count is taken before the scene change so that waitForAnswer can tell this round's
        // request from those of the round before.
        size_t before = leaderboardRequests().size();
        // The main menu opens the screen without parameters for a player not logged in.
        engine::scenes().gotoScene(SCENE_LEADERBOARD, {ANIM_FADE, 500, {}});
        waitForAnswer(before);

        Sent sent = leaderboardRequests().back();
        // The whole form is compared, so an extra field such as a score would fail as well.
        EXPECT_EQ(sent.fields, (protocol::FormFields{{"player", "0"},
                                                     {"type", "1"},
                                                     {"leaderboardID", "2"},
                                                     {"playerName", ""},
                                                     {"world", "1"}}));
        EXPECT_EQ(world, true);
        EXPECT_TRUE(hasText(view(), LEADERBOARD)) << "the title";
        EXPECT_FALSE(view().findByName("World"));
        EXPECT_FALSE(view().findByName("My country"));
        // The selected button has the larger font: "Top 20" at 55 against 45 for "My position",
        // both times 1.15.
        EXPECT_EQ(label("Top 20").fontSize, 55 * 1.15);
        EXPECT_EQ(label("My position").fontSize, 45 * 1.15);
        ASSERT_EQ(rowCount(), 2);
        for (int i = 1; i <= 2; ++i) {
            EXPECT_EQ(row(i).findByName("tile")->alpha, 0.9) << i;
            EXPECT_FALSE(isGold(*row(i).findByName("name"))) << i;
        }
        EXPECT_EQ(textOf(row(1), "name"), "Anna");
        EXPECT_EQ(textOf(row(2), "value"), "score: 800");
        EXPECT_EQ(std::static_pointer_cast<engine::Image>(row(2).findByName("flag"))->path,
                  "images/flags/7.jpg");

        size_t requests = leaderboardRequests().size();
        press("My position");
        EXPECT_EQ(engine::scenes().currentName(), loginScreen);
        // A request sent by mistake gets 100 ms to reach the recorder; comparing the counts at
        // once could miss it.
        pumpFor(std::chrono::milliseconds(100));
        EXPECT_EQ(leaderboardRequests().size(), requests) << "a login comes first";
        engine::runtime().advance(600);
        EXPECT_TRUE(loadingPage.expired());
    }
}

TEST_F(LeaderboardTest, PointsToUploadGoOutOnceAndAreClearedOnlyByTheAnswerThatTookThem) {
    makePlayer("201", "Ada", 0);
    logIn("201", "Ada");
    info[INFO_POINTS] = 250;
    updateInfo();
    open(SCORE_BOARD);
    auto requests = leaderboardRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].at("score"), "250");
    EXPECT_EQ(requests[0].at("player"), "201");
    EXPECT_EQ(requests[0].at("playerName"), "Ada");
    readInfo();
    EXPECT_EQ(info[INFO_POINTS], 0) << "stored as 0";
    ASSERT_EQ(rowCount(), 1);
    EXPECT_EQ(textOf(row(1), "value"), "score: 250");

    pressAndWait("Top 20");
    EXPECT_FALSE(leaderboardRequests().back().has("score"));
    EXPECT_EQ(textOf(row(1), "value"), "score: 250") << "uploaded once";

    // A player the server does not know is refused, and logged out for the session it does not
    // hold; the points wait for the next visit, also when a later request of this visit, which
    // does not carry them, is answered.
    logIn("4242", "Ghost");
    world = true;
    info[INFO_POINTS] = 250;
    updateInfo();
    open(SCORE_BOARD);
    EXPECT_EQ(leaderboardRequests().back().at("score"), "250");
    EXPECT_TRUE(alertTexts().empty()) << "told once, in the message box";
    EXPECT_EQ(rowCount(), 0);
    EXPECT_FALSE(me.username) << "an unknown player holds no session";
    ASSERT_TRUE(engine::ui::findWindow(MSGBOX));
    closeConfirm();
    pressAndWait("Top 20");
    EXPECT_FALSE(leaderboardRequests().back().has("score"));
    EXPECT_EQ(rowCount(), 1);
    readInfo();
    EXPECT_EQ(info[INFO_POINTS], 250);
}

// Points belong to a player: without one logged in they wait on the device, and go with the first
// page a player who logs in reads.
TEST_F(LeaderboardTest, PointsOfNobodyLoggedInWaitForALogin) {
    makePlayer("301", "Cid", 100);
    me = Player{};
    info[INFO_POINTS] = 250;
    updateInfo();
    open(SCORE_BOARD);
    EXPECT_EQ(leaderboardRequests().back().at("player"), "0");
    EXPECT_FALSE(leaderboardRequests().back().has("score"));
    readInfo();
    EXPECT_EQ(info[INFO_POINTS], 250);

    logIn("301", "Cid");
    world = true;
    open(SCORE_BOARD);
    EXPECT_EQ(leaderboardRequests().back().at("score"), "250");
    readInfo();
    EXPECT_EQ(info[INFO_POINTS], 0);
    EXPECT_EQ(textOf(row(1), "value"), "score: 350");
}

TEST_F(LeaderboardTest, PointsTakenWhileTheScreenWasLeftAreClearedAndNothingIsDrawn) {
    makePlayer("801", "Late", 100);
    logIn("801", "Late");
    world = true;
    info[INFO_POINTS] = 40;
    updateInfo();
    // The delay keeps the answer on its way while the test leaves the screen. The fixture's open
    // would not do here, since it waits for the answer.
    recorder.delayAnswers(std::chrono::milliseconds(500));
    openLeaderboard(SCORE_BOARD);
    // The recorder must have the request before the screen is left, otherwise the test would not
    // show that points already sent are settled.
    ASSERT_TRUE(pumpUntil([&] { return leaderboardRequests().size() == 1; }));
    engine::scenes().gotoScene(SCENE_MAIN_MENU);
    ASSERT_TRUE(pumpUntil([] { return engine::httpRequestsInFlight() == 0; }));
    engine::runtime().advance(600);
    EXPECT_EQ(engine::scenes().currentName(), SCENE_MAIN_MENU);
    EXPECT_EQ(engine::ui::alertsShown(), 0);
    EXPECT_TRUE(loadingPage.expired());
    // The answer came after the screen was gone, yet the points must be cleared, since the server
    // has added them by then.
    readInfo();
    EXPECT_EQ(info[INFO_POINTS], 0);

    recorder.delayAnswers(std::chrono::milliseconds(0));
    open(SCORE_BOARD);
    EXPECT_FALSE(leaderboardRequests().back().has("score"));
    ASSERT_EQ(rowCount(), 1);
    // 100 from makePlayer plus 40 uploaded gives 140; sending the points a second time would show
    // 180.
    EXPECT_EQ(textOf(row(1), "value"), "score: 140") << "counted once";
}

TEST_F(LeaderboardTest, TiesInTheTopShareTheirPlaceAndItsMedal) {
    makePlayer("301", "Ann", 500);
    makePlayer("302", "Bob", 500);
    makePlayer("303", "Cid", 500);
    makePlayer("304", "Dan", 400);
    open(SCORE_BOARD);
    ASSERT_EQ(rowCount(), 4);
    // Three players tie at 500 and share place 1, and the next one takes place 4, not 2, because
    // three stand above him.
    const char* places[] = {"1. place", "1. place", "1. place", "4. place"};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(textOf(row(i), "place"), places[i - 1]) << i;
        // Casting an empty pointer gives an empty pointer, so a row without a medal can be looked
        // up the same way.
        auto medal = std::static_pointer_cast<engine::Image>(row(i).findByName("medal"));
        if (i <= 3) {
            ASSERT_TRUE(medal) << i;
            EXPECT_EQ(medal->path, "images/icons/m1.png");
        } else {
            EXPECT_FALSE(medal);
        }
    }
    EXPECT_EQ(list().contentY(), 0);
}

TEST_F(LeaderboardTest, ANameIsDrawnWholeEvenWithLettersTheNameGlyphsLack) {
    const std::pair<std::string, bool> names[] = {{"Ann Lee", true},
                                                  {"Jos\u00e9 Smith", false},
                                                  {"Ada \u2713", false},
                                                  {"\u674e\u767d", false}};
    int score = 900;
    for (const auto& [name, glyphs] : names)
        makePlayer(std::to_string(score), name, score), score -= 100;
    open(SCORE_BOARD);
    ASSERT_EQ(rowCount(), 4);
    for (int i = 1; i <= 4; ++i) {
        const auto& [name, glyphs] = names[i - 1];
        EXPECT_EQ(textOf(row(i), "name"), name);
        auto shown = row(i).findByName("name");
        // Letters the glyphs lack go to the text face, which finds a face that has them.
        EXPECT_EQ(dynamic_cast<engine::fx::BitmapText*>(shown.get()) != nullptr, glyphs) << name;
        EXPECT_EQ(dynamic_cast<engine::Text*>(shown.get()) != nullptr, !glyphs) << name;
    }
}

// On the narrowest screen, two-digit places and seven-digit scores: the place and the value line
// stand apart in every row, and the value still ends at its place by the flag.
TEST_F(LeaderboardTest, LongPlacesAndLongValuesDoNotRunIntoEachOther) {
    for (int i = 1; i <= 24; ++i)
        // Appended, not "q" + text: GCC 12 warns falsely of overlapping copies (-Wrestrict).
        makePlayer(std::to_string(700 + i), std::string("q").append(std::to_string(i)),
                   9900000 - 1000 * i);
    logIn("722", "q22");
    open(SCORE_BOARD);
    ASSERT_GT(rowCount(), 10);
    double x0, y0, x1, y1;
    for (int i = 1; i <= rowCount(); ++i) {
        row(i).findByName("place")->localBounds(x0, y0, x1, y1);
        double placeRight = x1;
        row(i).findByName("value")->localBounds(x0, y0, x1, y1);
        EXPECT_GT(x0, placeRight) << textOf(row(i), "place");
        auto flag = row(i).findByName("flag");
        EXPECT_NEAR(x1, flag->x + flag->width / 2, 1) << textOf(row(i), "place");
    }
}

// Eighty players of one country, scores 8000 down to 10; the player stands at rank 66.
TEST_F(LeaderboardTest, MyPositionShowsTheServersRanksTheOwnRowAndStartsOnTheCountry) {
    for (int i = 1; i <= 80; ++i)
        // Appended, not "p" + text: GCC 12 warns falsely of overlapping copies (-Wrestrict).
        makePlayer(std::to_string(1000 + i), std::string("p").append(std::to_string(i)),
                   8010 - 100 * i);
    logIn("1066", "p66");
    world.reset(); // no saved scope
    open(SCORE_BOARD);
    EXPECT_EQ(leaderboardRequests().back().at("type"), "2");
    EXPECT_EQ(leaderboardRequests().back().at("world"), "0");
    EXPECT_EQ(label("My country").fontSize, 55 * 1.15);
    EXPECT_EQ(label("My country").color.g, 1);
    EXPECT_EQ(label("World").fontSize, 45 * 1.15);
    EXPECT_EQ(label("My position").fontSize, 55 * 1.15);

    ASSERT_EQ(rowCount(), 20);
    for (int i = 1; i <= 20; ++i) {
        EXPECT_EQ(textOf(row(i), "place"), std::to_string(56 + i) + ". place");
        EXPECT_FALSE(row(i).findByName("medal")) << i;
        bool own = i == 10;
        EXPECT_EQ(row(i).findByName("tile")->alpha, own ? 1 : 0.9) << i;
        EXPECT_EQ(isGold(*row(i).findByName("name")), own) << i;
    }
    EXPECT_EQ(textOf(row(10), "name"), "p66");
    EXPECT_EQ(list().contentY(), -160 * 10 + 320) << "the own row near the top";

    pressAndWait("World");
    EXPECT_EQ(leaderboardRequests().back().at("world"), "1");
    EXPECT_EQ(world, true);
    EXPECT_EQ(label("World").fontSize, 65 * 1.15);
    EXPECT_EQ(label("My country").fontSize, 50 * 1.15);
    EXPECT_EQ(label("My country").color.g, 1);
    EXPECT_EQ(label("My country").color.r, 1) << "white";
}

TEST_F(LeaderboardTest, PicturesComeForFacebookIdsAndAZeroFacebookIdStandsForThePlayerId) {
    std::string file = server.folder() + "/test.db";
    // The test changes the server's SQLite file directly, so it can run only where that file
    // exists.
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "the server runs on another store";
    makePlayer("501", "Face", 900);
    for (const char* id : {"502", "503"}) {
        // makePlayer would give these players a Facebook id and token, so they are created by hand
        // with the id NULL.
        ASSERT_EQ(server
                      .post("createUser.php", {{"id", id},
                                               {"player1", std::string("game") + id},
                                               {"country", "44"},
                                               {"fbID", "NULL"},
                                               {"pwd", std::string(32, 'a')}})
                      .body,
                  "OK");
    }
    upload("502", 800);
    upload("503", 700);
    // Rows from an older store carry the Facebook id 0.
    sqlite3* db = nullptr;
    // The server keeps running while the row is changed, so the test relies on its next answer
    // being read from the changed table.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE players SET facebook_id = '0' WHERE id = '503'", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    open(SCORE_BOARD);
    ASSERT_EQ(rowCount(), 3);
    // Pictures arrive after the rows are drawn, so the test waits for both expected ones before
    // looking at what was asked for.
    ASSERT_TRUE(pumpUntil([&] {
        return row(1).findByName("facebookPicture") && row(3).findByName("facebookPicture");
    }));
    auto asked = graph.pictures();
    // The two requests may reach the server in either order, so the list is sorted before the
    // comparison. Player 502 must not appear in it, while 503 is asked for by the player id.
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (std::vector<std::string>{"/501/picture?width=150&height=150",
                                               "/503/picture?width=150&height=150"}));
    auto picture = std::static_pointer_cast<engine::Image>(row(3).findByName("facebookPicture"));
    EXPECT_EQ(picture->width, 114);
    EXPECT_EQ(std::filesystem::path(picture->path).filename(), "picFB3-503");
    // The frame lies on top of the picture.
    EXPECT_EQ(row(3).children().back()->name, "frame");
    EXPECT_FALSE(row(2).findByName("facebookPicture"));
    EXPECT_TRUE(row(2).findByName("frame")) << "a player without Facebook gets the frame only";
}

TEST_F(LeaderboardTest, PicturesOfAPageThatWasReplacedAreNotShown) {
    // Each score is the id read as a number, so the three players have different totals and all of
    // them fit on one page in either mode.
    for (const char* id : {"701", "702", "703"})
        makePlayer(id, std::string("p") + id, std::stoi(id));
    logIn("702", "p702");
    world = true;
    // Pictures held back for 1500 ms are still outstanding when the second page replaces the
    // first. The fixture's open would wait for them too, so openLeaderboard is called directly.
    graph.delayPictures(std::chrono::milliseconds(1500));
    openLeaderboard(SCORE_BOARD);
    ASSERT_TRUE(pumpUntil([] { return rowCount() == 3; }));
    engine::runtime().advance(600); // the loading overlay takes every touch until it has gone
    // Both pages have three rows, so the count cannot tell them apart. The weak pointer expires
    // once the first page's row has been destroyed, which shows that the page was replaced.
    std::weak_ptr<engine::DisplayObject> firstPage = list().content().child(0);
    press("Top 20");
    ASSERT_TRUE(pumpUntil([&] { return rowCount() == 3 && firstPage.expired(); }));
    // Three pictures for each of the two pages make six. Waiting until nothing is in flight makes
    // sure the late answers for the first page have been handled too.
    ASSERT_TRUE(pumpUntil(
        [&] { return graph.pictures().size() == 6 && engine::httpRequestsInFlight() == 0; }));
    for (int i = 1; i <= 3; ++i) {
        int pictures = 0;
        for (const auto& child : row(i).children())
            pictures += child->name == "facebookPicture";
        // No picture would mean the new page lost its own; two would mean one from the replaced
        // page was added as well.
        EXPECT_EQ(pictures, 1) << i;
    }
}

TEST_F(LeaderboardTest, BackGoesToTheLoginSceneWhenSetElseToThePreviousScreen) {
    // Each case pairs an optional login scene with a way of going back, the device key or the
    // button on screen, and names the screen that must follow.
    struct Case {
        std::optional<std::string> loginScene;
        bool byKey;
        std::string landing;
    };
    const Case cases[] = {{std::nullopt, false, SCENE_DECLARE_OFFLINE},
                          {std::nullopt, true, SCENE_DECLARE_OFFLINE},
                          {SCENE_MAIN_MENU, false, SCENE_MAIN_MENU},
                          {SCENE_MAIN_MENU, true, SCENE_MAIN_MENU}};
    for (const auto& c : cases) {
        Global.loginScene = c.loginScene;
        // The screen before the board is neither the main menu nor the board, so the landing shows
        // which rule chose it and open makes no detour through the main menu.
        engine::scenes().gotoScene(SCENE_DECLARE_OFFLINE);
        open(SCORE_BOARD);
        EXPECT_TRUE(isLB_shown);
        if (c.byKey) {
            engine::runtime().key("back", engine::KeyEvent::Phase::Down);
            engine::runtime().key("back", engine::KeyEvent::Phase::Up);
        } else {
            press("back");
        }
        EXPECT_EQ(engine::scenes().currentName(), c.landing) << c.byKey;
        EXPECT_FALSE(isLB_shown);
        // After 230 ms the fade of 250 ms must still run, and 40 ms more, 270 in all, must have
        // ended it. The current name has already changed by then, as checked above.
        engine::runtime().advance(230);
        EXPECT_TRUE(engine::scenes().inTransition()) << "a fade of 250 ms";
        engine::runtime().advance(40);
        EXPECT_FALSE(engine::scenes().inTransition());
    }
}

TEST_F(LeaderboardTest, TheHelpIconShowsTheLeaderboardsPageOverTheScreen) {
    open(SCORE_BOARD);
    press(INFO2);
    EXPECT_EQ(engine::scenes().overlayName(), SCENE_HELP);
    // The help page opens as an overlay, so the leaderboard stays the current scene beneath it.
    EXPECT_EQ(engine::scenes().currentName(), SCENE_LEADERBOARD);
    // The defaults differ from the expected values, so a parameter that was not passed fails the
    // check.
    EXPECT_EQ(engine::param<std::string>(Landing::given, "url", ""), "html/leaderboards");
    EXPECT_EQ(engine::param<std::string>(Landing::given, "title", ""), "Help - Leaderboards");
    EXPECT_TRUE(engine::param<bool>(Landing::given, "isOverlay", false));
    EXPECT_EQ(Global.overlayOn, 1);
}

} // namespace
} // namespace lbtest
