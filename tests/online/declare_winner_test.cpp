// The challenge result screen, opened the way the lobby opens it, in each case a game can be in.

#include "game_rows.h"
#include "online_fixture.h"

#include "app/flags.h"
#include "online/challenge_games.h"
#include "storage/mirrors.h"
#include "storage/rows.h"

#include "engine/fx/bitmap_text.h"
#include "engine/platform/folders.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using nlohmann::json;

// Checks the result screen from a single server row: the row is parsed, combined with the player's
// own data into the global tempResult, and the scene is opened on it. Changes to me or to the row
// must therefore come before open. The clock is then advanced through the reveal, and the tests
// read the arrow, medal, names, flags and the table of bitmap texts from the view, the coins from
// info and the "seen" requests from the server's log.
const std::string SEEN = "gameSawUpdate.php";

class DeclareWinnerTest : public OnlineFixture {
  protected:
    // Does not wait for the scene, so a test can look at it before, during or after the reveal.
    // The row must be one that readChallengeGames accepts, as its result is used unchecked.
    void open(const GameRow& row) {
        tempResult = makeTempResult(readChallengeGames(json::array({row.json()}))->at(0), me);
        ASSERT_TRUE(engine::scenes().gotoScene(SCENE_DECLARE_WINNER, {ANIM_FADE, 250, {}}));
    }
    // The texts of the table, each with its side: -1 left of the middle, 0 on it, +1 right.
    static std::vector<std::pair<std::string, int>> table() {
        std::vector<std::pair<std::string, int>> out;
        double centre = Global.screenWidth / 2;
        // Looks only at direct children of the view, and a text counts as 0 only when its x is
        // exactly the middle.
        for (const auto& child : view().children())
            if (auto text = std::dynamic_pointer_cast<engine::fx::BitmapText>(child))
                out.emplace_back(text->text(), text->x < centre ? -1 : text->x > centre ? 1 : 0);
        return out;
    }
    static bool shows(const std::string& text, int side) {
        auto texts = table();
        return std::find(texts.begin(), texts.end(), std::pair{text, side}) != texts.end();
    }
    static std::string textOfObject(const std::string& name) {
        auto text = std::dynamic_pointer_cast<engine::Text>(view().findByName(name));
        return text ? text->text() : "<none>";
    }
    static std::string pictureOf(const std::string& name) {
        auto image = std::dynamic_pointer_cast<engine::Image>(view().findByName(name));
        return image ? image->path : "<none>";
    }
};

TEST_F(DeclareWinnerTest, EachCaseRevealsOrShowsTheResultAsItStands) {
    noCoins = false;
    freeVersion = false;
    struct Case {
        const char* label;
        int status, saw, meWon;
        bool arrow;
        double rotation;
        bool medal;
        double medalX; // from the middle
        int coins;
        bool seenMark;
    };
    // 3240 degrees are nine full turns, so a draw leaves the arrow as it began, while a win stops
    // 45 degrees short (3195) and a loss 45 beyond (3285). The medal's offset follows: -140 on the
    // player's side, 140 on the opponent's, 0 for a draw. A game already seen shows the medal
    // without arrow or coins but is still marked, and only the waiting game sends no mark.
    const Case cases[] = {
        {"won", 9, 0, 1, true, 3195, true, -140, 5, true},
        {"lost", 9, 0, 2, true, 3285, true, 140, 0, true},
        {"draw", 9, 0, 3, true, 3240, true, 0, 0, true},
        {"seen", 9, 1, 1, false, 0, true, -140, 0, true},
        {"waiting", 0, 0, 0, false, 0, false, 0, 0, false},
        {"disconnected", 2, 0, 0, false, 0, false, 0, 0, true},
    };
    for (const auto& c : cases) {
        GameRow row;
        row.status = c.status;
        row.saw = c.saw;
        row.meWon = c.meWon;
        // Coins and the server's log carry over from case to case, so both are measured against
        // their values before this one.
        int coinsBefore = info[INFO_COINS];
        std::size_t marksBefore = server->requests(SEEN).size();
        open(row);
        advance(300);
        EXPECT_EQ(info[INFO_COINS], coinsBefore + c.coins) << c.label << ": paid at once";
        // Lets the reveal run to its end, after which the coins are compared again to catch a
        // second payment.
        advance(9000);
        auto arrow = view().findByName("images/rest/arrow.png");
        EXPECT_EQ(arrow != nullptr, c.arrow) << c.label;
        if (arrow) {
            EXPECT_DOUBLE_EQ(arrow->rotation, c.rotation) << c.label;
            // The arrow stays in the view after the reveal and is only faded out, so its final
            // rotation can still be read.
            EXPECT_EQ(arrow->alpha, 0) << c.label;
        }
        auto medal = view().findByName(ACHIEVED_ICON);
        EXPECT_EQ(medal != nullptr, c.medal) << c.label;
        if (medal) {
            EXPECT_DOUBLE_EQ(medal->x, Global.screenWidth / 2 + c.medalX) << c.label;
            EXPECT_DOUBLE_EQ(medal->y, 150) << c.label;
            EXPECT_EQ(medal->alpha, 1) << c.label;
        }
        EXPECT_EQ(info[INFO_COINS], coinsBefore + c.coins) << c.label << ": paid once";
        settle();
        auto marks = server->requests(SEEN);
        // Ends the test on a wrong count, so marks.back() is never taken from an empty list.
        ASSERT_EQ(marks.size(), marksBefore + (c.seenMark ? 1 : 0)) << c.label;
        if (c.seenMark) {
            EXPECT_EQ(*marks.back().find("playerID"), "1001");
            EXPECT_EQ(*marks.back().find("id"), "7");
        }
    }
}

TEST_F(DeclareWinnerTest, TheMedalOfARevealFadesInHalfASecondAfterTheArrowHasTurned) {
    GameRow row; // won, not seen yet
    row.saw = 0;
    open(row);
    // In 250 ms; the arrow comes up in 1000 ms and turns for 2000 ms after 500.
    advance(250 + 3500);
    auto medal = view().findByName(ACHIEVED_ICON);
    ASSERT_TRUE(medal);
    const std::pair<engine::Millis, double> alphas[] = {{400, 0}, {600, 0.5}, {500, 1}};
    for (const auto& [later, alpha] : alphas) {
        advance(later);
        EXPECT_NEAR(medal->alpha, alpha, 0.05) << later;
    }
}

TEST_F(DeclareWinnerTest, TheTableShowsPointsScoresAndRatingsOfBothSides) {
    GameRow row; // the player joined and won, +8
    // A game already seen has no arrow to wait for.
    row.saw = 1;
    open(row);
    advance(6000);
    EXPECT_EQ(textOfObject("playerName"), "alice");
    EXPECT_EQ(textOfObject("opponentName"), "bob");
    EXPECT_EQ(pictureOf("playerFlag"), "images/flags/5.jpg");
    EXPECT_EQ(pictureOf("opponentFlag"), "images/flags/44.jpg");
    for (const char* label : {"POINTS", "SCORE", "ELO POINTS"})
        EXPECT_TRUE(shows(label, 0)) << label;
    // The row's score of 1500 includes the 122 bonus, so the points are 1500 - 122 = 1378. Its ELO
    // of 8 is the joiner's change; the player joined, hence +8 on the left and -8 on the right.
    for (const auto& [text, side] : std::vector<std::pair<std::string, int>>{{"1378", -1},
                                                                             {"TIME BONUS 122", -1},
                                                                             {"1500", -1},
                                                                             {"+8", -1},
                                                                             {"300", 1},
                                                                             {"TIME BONUS 0", 1},
                                                                             {"-8", 1},
                                                                             {"ENTRY ELO", 1}})
        EXPECT_TRUE(shows(text, side)) << text;
    // Entry ratings: 1508 - 8 and 1492 + 8.
    auto texts = table();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), std::pair<std::string, int>{"1500", 1}), 1);
    // On the left 1500 is there twice, as the score and as the entry rating; bob's score is 300,
    // so the right has it once.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), std::pair<std::string, int>{"1500", -1}), 2);
}

TEST_F(DeclareWinnerTest, LongNamesAreSqueezedClearOfThePicturesAndDrawnAboveThem) {
    // Forty of the widest letters exceed both limits: the text is cut to 30 characters and those
    // still have to be squeezed to fit.
    me.username = std::string(40, 'W');
    GameRow row;
    row.saw = 1;
    row.opponent = std::string(40, 'M');
    open(row);
    advance(500);
    for (const auto& [name, frame] :
         {std::pair{"playerName", "playerFrame"}, std::pair{"opponentName", "opponentFrame"}}) {
        auto text = std::dynamic_pointer_cast<engine::Text>(view().findByName(name));
        auto picture = view().findByName(frame);
        ASSERT_TRUE(text && picture) << name;
        EXPECT_EQ(text->text().size(), 30u);
        double nameLeft, nameTop, nameRight, nameBottom, frameLeft, frameTop, frameRight,
            frameBottom;
        text->localBounds(nameLeft, nameTop, nameRight, nameBottom);
        picture->localBounds(frameLeft, frameTop, frameRight, frameBottom);
        // The name may lie on either side of its picture, as the two players mirror each other;
        // touching edges are allowed.
        EXPECT_TRUE(nameRight <= frameLeft || frameRight <= nameLeft)
            << name << " spans " << nameLeft << ".." << nameRight << ", its picture " << frameLeft
            << ".." << frameRight;
        const auto& layers = view().children();
        // Climbs to the ancestor that is a direct child of the view, because a name or frame may
        // sit inside a group. The object must be somewhere under the view, or the climb runs off
        // the top of the tree.
        auto layerOf = [&layers](const engine::DisplayObject* object) {
            while (object->parent() != &view())
                object = object->parent();
            return std::find_if(
                layers.begin(), layers.end(),
                [object](const engine::DisplayRef& layer) { return layer.get() == object; });
        };
        // Later children are drawn over earlier ones, so a greater position means the name is on
        // top.
        EXPECT_GT(layerOf(text.get()), layerOf(picture.get())) << name;
    }
}

TEST_F(DeclareWinnerTest, AWaitingGameShowsQuestionMarksForTheOpponent) {
    GameRow row;
    row.status = 0;
    row.ELO = 0;
    open(row);
    advance(6000);
    EXPECT_EQ(textOfObject("opponentName"), "?  ?  ?  ?  ?  ?  ?");
    // The row still carries country 44, but the opponent of a waiting game is not to be shown.
    EXPECT_EQ(pictureOf("opponentFlag"), "images/flags/197.jpg");
    auto texts = table();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), std::pair<std::string, int>{"?", 1}), 3);
    // No change yet, so no change is shown.
    EXPECT_FALSE(shows("+0", -1));
    // The row's ELO is 0, and neither way of writing a zero change may appear on the player's
    // side.
    EXPECT_FALSE(shows("0", -1));
}

TEST_F(DeclareWinnerTest, ADisconnectedGameShowsDashesTheBannerAndAPenalty) {
    GameRow row;
    // The reveal test uses 2 for a lost connection; 3 has to be treated as one too.
    row.status = 3;
    open(row);
    advance(6000);
    EXPECT_EQ(textOfObject("opponentName"), "");
    EXPECT_EQ(pictureOf("opponentFlag"), "images/flags/197.jpg");
    auto texts = table();
    // The player's entry rating is still known, which leaves two dashes on the left against three
    // on the right.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), std::pair<std::string, int>{"-", -1}), 2);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), std::pair<std::string, int>{"-", 1}), 3);
    EXPECT_TRUE(shows("1500", -1)); // the entry rating: 1480 after the penalty of 20
    // The penalty replaces the change in the row, which is still GameRow's 8.
    EXPECT_TRUE(shows("-20", -1));
    // table() gives only text and side, so the object itself is searched by name to read its tint.
    auto change = std::find_if(view().children().begin(), view().children().end(),
                               [](const engine::DisplayRef& o) { return o->name == "-20"; });
    ASSERT_NE(change, view().children().end());
    // Tint channels run from 0 to 1, so a red of 250 is expected as 250.0 / 255.
    EXPECT_EQ((*change)->tint.r, 250.0 / 255);
    EXPECT_EQ((*change)->tint.g, 0);
    auto banner =
        std::dynamic_pointer_cast<engine::fx::BitmapText>(view().findByName(DISCONNECTED));
    ASSERT_TRUE(banner);
    EXPECT_DOUBLE_EQ(banner->x, Global.screenWidth / 2);
    // The row says meWon 1 by default, yet the lost connection takes precedence and no medal is
    // shown.
    EXPECT_FALSE(view().findByName(ACHIEVED_ICON));
}

TEST_F(DeclareWinnerTest, FlagsAndPicturesTakeOnlyPlainNumbers) {
    EXPECT_EQ(flagPicture("12"), "images/flags/12.jpg");
    // The number becomes part of a file name, so an empty text, a path, trailing letters and a
    // sign all have to give the fallback flag.
    for (const char* country : {"", "../../etc/passwd", "12a", "-3"})
        EXPECT_EQ(flagPicture(country), "images/flags/197.jpg") << country;
    // A player without a country gets the same fallback as an unusable one.
    me.country.reset();
    GameRow row;
    row.saw = 1;
    row.opponentCountry = "7/../9";
    row.opponentFB_id = "55/../../x";
    open(row);
    advance(3000);
    EXPECT_EQ(pictureOf("playerFlag"), "images/flags/197.jpg");
    EXPECT_EQ(pictureOf("opponentFlag"), "images/flags/197.jpg");
    // Waits for requests in flight, so a picture that was wrongly asked for would have had time to
    // appear.
    settle();
    EXPECT_FALSE(view().findByName("opponentPicture"));
}

TEST_F(DeclareWinnerTest, ProfilePicturesFadeInOverThePlaceholders) {
    auto bytesOf = [](const char* resource) {
        std::ifstream file(std::filesystem::path(BRINDLE_RESOURCE_DIR) / resource,
                           std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), {});
    };
    const std::string photo = bytesOf("images/flags/5.jpg"), png = bytesOf("images/rest/frame.png");
    ASSERT_GT(photo.size(), 100u);
    ASSERT_GT(png.size(), 100u);
    struct Case {
        std::string answer;
        bool shown; // else the placeholders stay as they are
    };
    for (const Case& c : {Case{photo, true}, Case{std::string(64, 'x'), false},
                          Case{png.substr(0, png.size() / 3), false}}) {
        me.fbID = "555";
        GameRow row;
        row.saw = 1;
        row.opponentFB_id = "777";
        server->answer("picture", c.answer);
        open(row);
        settle();
        advance(1000);
        // Both downloads run at once, so they may reach the server in either order.
        EXPECT_THAT(server->downloads(),
                    ::testing::IsSupersetOf({"/graph/555/picture?width=150&height=150",
                                             "/graph/777/picture?width=150&height=150"}));
        for (const char* name : {"playerPicture", "opponentPicture"}) {
            auto shown = view().findByName(name);
            EXPECT_EQ(static_cast<bool>(shown), c.shown) << name << " " << c.answer.size();
            if (shown) {
                EXPECT_EQ(shown->alpha, 1);
            }
        }
        EXPECT_TRUE(view().findByName("playerFrame"));
    }
}

TEST_F(DeclareWinnerTest, BackGoesToTheLobby) {
    GameRow row;
    open(row);
    advance(500);
    // Going back opens the lobby, which requests its list at once; the server's default "OK" would
    // not be a list.
    server->answer("gameSelect2015.php", "[]");
    engine::runtime().key("back", engine::KeyEvent::Phase::Down);
    engine::runtime().key("back", engine::KeyEvent::Phase::Up);
    advance(400);
    EXPECT_EQ(current(), SCENE_CHALLENGE_MODE);
}

// A result revealed again (its seen mark lost, or a list that overtook it) shows the reveal again
// but pays nothing again; another won game pays.
TEST_F(DeclareWinnerTest, AWinPaysOnceHoweverOftenItIsRevealed) {
    noCoins = false;
    freeVersion = false;
    int coinsBefore = info[INFO_COINS];
    GameRow won; // finished, won, not seen
    for (int gameID : {7, 7, 8}) {
        won.gameID = gameID;
        open(won);
        advance(9000);
        ASSERT_TRUE(view().findByName("images/rest/arrow.png"));
        engine::scenes().gotoScene(SCENE_MAIN_MENU);
        advance(300);
    }
    EXPECT_EQ(info[INFO_COINS], coinsBefore + 10);
    readInfo();
    EXPECT_EQ(info[INFO_COINS], coinsBefore + 10) << "stored";
}

TEST_F(DeclareWinnerTest, NamesAreCutByCharactersNotBytes) {
    GameRow row;
    row.saw = 1;
    row.opponent = std::string(26, 'a') + "\u00e9\u00e9\u00e9\u00e9\u00e9"; // 26 + 5 two-byte
    open(row);
    advance(300);
    EXPECT_EQ(textOfObject("opponentName"), std::string(26, 'a') + "\u00e9...");
}

// A screen's picture downloads end with it: one still on its way when the player leaves never
// lands on the picture the next result screen shows from the same file.
TEST_F(DeclareWinnerTest, APictureThatComesLateNeverReplacesTheNextScreensPicture) {
    server->answer("picture-111", "picture of the first opponent", 1.5);
    server->answer("picture-222", "picture of the second opponent");
    GameRow first;
    first.saw = 1;
    first.opponentFB_id = "111";
    open(first);
    advance(300);
    engine::scenes().gotoScene(SCENE_MAIN_MENU);
    advance(300);
    GameRow second = first;
    second.gameID = 8;
    second.opponentFB_id = "222";
    open(second);
    settle();
    // Past the first picture's delay, in real time, and anything still on its way is answered.
    std::this_thread::sleep_for(std::chrono::milliseconds(1600));
    settle();
    std::ifstream file(engine::pathFor("picFBdw2", engine::Folder::Temporary));
    std::stringstream content;
    content << file.rdbuf();
    EXPECT_EQ(content.str(), "picture of the second opponent");
}

} // namespace
