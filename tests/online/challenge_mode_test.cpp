// The challenge lobby through the real start-up on the headless backend, against a game server
// whose answers each test scripts.

#include "game_rows.h"
#include "online_fixture.h"

#include "app/countdown.h"
#include "app/screen_kit.h"
#include "game/deal_verdict.h"
#include "game/deck.h"
#include "protocol/deck_text.h"

#include "engine/fx/bitmap_text.h"
#include "engine/ui/window.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <numeric>

namespace {

using nlohmann::json;

// Drives the challenge lobby from outside: a test writes the text the server will answer, opens
// the scene, taps buttons by caption and moves the runtime's clock by hand. It then reads the
// outcome from the scene tree, the stage's alert layer, the server's request log and globals such
// as me, tempResult and countDownTimer. An answer has to be scripted before the action that asks
// for it, because an endpoint without one replies "OK". SELECT supplies the list of games and
// INSERT decides whether a start hosts or joins.
const std::string SELECT = "gameSelect2015.php";
const std::string INSERT = "game2015.php";

class ChallengeModeTest : public OnlineFixture {
  protected:
    // Opens the lobby with this list answer and waits for it.
    void openLobby(const json& rows) { openLobby(rows.dump()); }
    // The scripted answer stays on the server, so a later refresh gets the same list until a test
    // replaces it. The ASSERT leaves only this helper, and the calling test goes on after a failed
    // scene change.
    void openLobby(const std::string& answer) {
        server->answer(SELECT, answer);
        ASSERT_TRUE(engine::scenes().gotoScene(SCENE_CHALLENGE_MODE, {ANIM_FADE, 250, {}}));
        settle();
    }
    static engine::DisplayRef button(const std::string& caption) {
        return view().findByName(caption);
    }
    static void press(const std::string& caption) { tapAt(button(caption)); }
    // Rows come back in the order of the list's content, which lets tests match them to the
    // server's rows by index. The list itself must exist, as the cast is used unchecked.
    static std::vector<engine::DisplayRef> rows() {
        std::vector<engine::DisplayRef> found;
        auto list = std::static_pointer_cast<engine::ui::ScrollView>(view().findByName("list"));
        for (const auto& child : list->content().children())
            if (child->name == "row") found.push_back(child);
        return found;
    }
    // Tries the kinds of object a row is built from and gives an image's path in place of a text.
    // A missing part and an empty text both come back as "".
    static std::string part(const engine::DisplayRef& row, const std::string& name) {
        auto object = std::static_pointer_cast<engine::Group>(row)->findByName(name);
        if (auto text = std::dynamic_pointer_cast<engine::Text>(object)) return text->text();
        if (auto text = std::dynamic_pointer_cast<engine::fx::BitmapText>(object))
            return text->text();
        if (auto image = std::dynamic_pointer_cast<engine::Image>(object)) return image->path;
        return "";
    }
    // The collected pointers belong to the alert layer, so the texts are copied out and stay valid
    // once the alerts are removed.
    static std::vector<std::string> alertTexts() {
        std::vector<const engine::Text*> texts;
        collectTexts(*engine::runtime().stage().alerts(), texts);
        std::vector<std::string> out;
        for (const auto* text : texts)
            out.push_back(text->text());
        return out;
    }
    static bool alertShows(const std::string& text) {
        auto texts = alertTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // Compares alpha exactly: 1 is the enabled look and 0.5 the look during a request. A caption
    // missing from the view would be dereferenced as null.
    static bool buttonsEnabled(double alpha) {
        return std::all_of(LOBBY_BUTTONS.begin(), LOBBY_BUTTONS.end(),
                           [alpha](const std::string& c) { return button(c)->alpha == alpha; });
    }
};

TEST_F(ChallengeModeTest, ListShowsEveryStateWithItsWordColourAndOpponent) {
    GameRow waiting, disconnected, fresh, won, lost, draw, stateless;
    waiting.status = 0;
    waiting.opponent = "zed";
    disconnected.status = 2;
    fresh.meWon = 2; // still "New!" until seen
    won.saw = lost.saw = draw.saw = 1;
    lost.meWon = 2;
    draw.meWon = 3;
    won.opponent = "a-very-long-opponent-name-indeed";
    stateless.saw = 1;
    stateless.opponentCountry = nullptr;
    json list = json::array();
    for (const auto* row : {&waiting, &disconnected, &fresh, &won, &lost, &draw, &stateless})
        list.push_back(row->json());
    openLobby(list);

    struct Expect {
        const char* word;
        engine::Color colour;
        std::string opponent;
        std::string flag;
    };
    const Expect expected[] = {
        {"Waiting", color(255, 255, 255), "???", "images/flags/44.jpg"},
        {"Disc.", color(255, 70, 0), "-----------", "images/flags/44.jpg"},
        {"New!", color(255, 200, 0), "bob", "images/flags/44.jpg"},
        {"Won", color(0, 255, 0), "a-very-long-opponent...", "images/flags/44.jpg"},
        {"Lost", color(255, 0, 0), "bob", "images/flags/44.jpg"},
        {"Draw", color(255, 255, 0), "bob", "images/flags/44.jpg"},
        {"Won", color(0, 255, 0), "bob", "images/flags/197.jpg"},
    };
    auto shown = rows();
    ASSERT_EQ(shown.size(), std::size(expected));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const auto& e = expected[i];
        EXPECT_EQ(part(shown[i], "state"), e.word) << i;
        auto word = std::static_pointer_cast<engine::Text>(
            std::static_pointer_cast<engine::Group>(shown[i])->findByName("state"));
        EXPECT_EQ(std::tie(word->color.r, word->color.g, word->color.b),
                  std::tie(e.colour.r, e.colour.g, e.colour.b))
            << e.word;
        EXPECT_EQ(part(shown[i], "opponent"), e.opponent) << i;
        EXPECT_EQ(part(shown[i], "flag"), e.flag) << i;
        EXPECT_EQ(part(shown[i], "eye"), "images/icons/eye.png");
    }
    // Rows 60 apart, the list as tall as they need, and the date cut to the day.
    auto eyeY = [&](int i) {
        return std::static_pointer_cast<engine::Group>(shown[i])->findByName("eye")->y;
    };
    EXPECT_EQ(eyeY(1) - eyeY(0), 60);
    std::vector<const engine::Text*> texts;
    collectTexts(static_cast<engine::Group&>(*shown[0]), texts);
    EXPECT_EQ(texts.front()->text(), "2026-12-24");
    EXPECT_TRUE(buttonsEnabled(1));

    // Only "New!" pulses, by 7 % either way.
    auto group = [&](int i) { return std::static_pointer_cast<engine::Group>(shown[i]); };
    double freshBase = group(2)->findByName("state")->yScale;
    double lostBase = group(4)->findByName("state")->yScale;
    double lowest = freshBase, highest = freshBase;
    for (int step = 0; step < 30; ++step) {
        advance(20);
        double now = group(2)->findByName("state")->yScale;
        lowest = std::min(lowest, now);
        highest = std::max(highest, now);
        EXPECT_EQ(group(4)->findByName("state")->yScale, lostBase);
    }
    advance(600);
    for (int step = 0; step < 30; ++step) {
        advance(20);
        lowest = std::min(lowest, group(2)->findByName("state")->yScale);
    }
    EXPECT_NEAR(highest / lowest, 1.07 / 0.93, 0.01);

    // The request named the player.
    auto requests = server->requests(SELECT);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(*requests[0].find("player"), "1001");
}

// An empty array is a valid answer, so unlike the failures in the next test it enables the
// buttons.
TEST_F(ChallengeModeTest, AnEmptyListSaysSoAndEnablesTheButtons) {
    openLobby(json::array());
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(view().findByName(NO_GAMES_TEXT));
    EXPECT_TRUE(buttonsEnabled(1));
}

TEST_F(ChallengeModeTest, ListFailuresAreShownAndLeaveTheButtonsDisabled) {
    struct Case {
        const char* answer;
        std::string title, message;
    };
    // One case for each way to fail: an error code, a text that is not JSON, and valid JSON whose
    // elements are not rows.
    for (const Case& c : {Case{"e1", "Error (e1)", "Please try again."},
                          Case{"<html>down</html>", "Error", SERVER_DOWN_TEXT},
                          Case{"[1, 2]", "Error", SERVER_DOWN_TEXT}}) {
        // The explicit string selects the raw-text overload; a plain const char* converts to json
        // just as well and the call would be ambiguous.
        openLobby(std::string(c.answer));
        EXPECT_EQ(current(), SCENE_CHALLENGE_MODE);
        EXPECT_TRUE(alertShows(c.title)) << c.answer;
        EXPECT_TRUE(alertShows(c.message)) << c.answer;
        // Created disabled: opaque, "Log Out" at half.
        EXPECT_EQ(button("START GAME")->alpha, 1);
        EXPECT_EQ(button("Log Out")->alpha, 0.5);
        // The tap must have no effect at all, which the empty log of INSERT shows.
        press("START GAME");
        settle();
        EXPECT_TRUE(server->requests(INSERT).empty());
        // Alerts hang on the stage and not on the scene's view. Left in place, the second case's
        // "Error" would satisfy the third case too.
        engine::runtime().stage().alerts()->removeAll();
    }
}

TEST_F(ChallengeModeTest, ATransportFailureLeavesForTheMainMenu) {
    server.reset(); // nothing listens there any more
    // Goes to the scene directly, because openLobby would use the server pointer that was just
    // reset.
    ASSERT_TRUE(engine::scenes().gotoScene(SCENE_CHALLENGE_MODE, {ANIM_FADE, 250, {}}));
    settle();
    EXPECT_EQ(current(), SCENE_MAIN_MENU);
    EXPECT_TRUE(alertShows("Network error!"));
}

TEST_F(ChallengeModeTest, WithoutAConnectionOnlyLogOutActs) {
    openLobby(json::array({GameRow{}.json()}));
    // Switched off only after the list has loaded, so the single SELECT counted below is the one
    // from opening.
    engine::setForcedOffline(true);
    for (const auto& caption : {"Leaderboard", "Me", "START GAME", "Refresh"}) {
        press(caption);
        advance(400);
        EXPECT_EQ(current(), SCENE_CHALLENGE_MODE) << caption;
        EXPECT_TRUE(engine::ui::findWindow(MSGBOX)) << caption;
        // Each caption has to raise its own box, so the previous one must be gone before the next
        // tap.
        engine::ui::destroyWindow(MSGBOX);
    }
    EXPECT_EQ(server->requests(SELECT).size(), 1u);
    EXPECT_TRUE(server->requests(INSERT).empty());
    press("Log Out");
    advance(400);
    EXPECT_EQ(current(), SCENE_MAIN_MENU);
    EXPECT_FALSE(me.username);
    EXPECT_FALSE(me.id);
}

TEST_F(ChallengeModeTest, ButtonsLeadWhereTheySay) {
    struct Case {
        const char* caption;
        std::string scene;
    };
    for (const Case& c : {Case{"Leaderboard", SCENE_LEADERBOARD}, Case{"Me", SCENE_ONLINE_ME}}) {
        openLobby(json::array());
        press(c.caption);
        advance(400);
        EXPECT_EQ(current(), c.scene) << c.caption;
    }
    // The loop ended on "Me", so given holds that visit's parameters, and 0 is the default for a
    // missing one.
    EXPECT_EQ(engine::param(Landing::given, "leaderboardID", 0), 0); // the profile takes none
    openLobby(json::array());
    press("Leaderboard");
    advance(400);
    EXPECT_EQ(engine::param(Landing::given, "leaderboardID", 0), 1);
}

TEST_F(ChallengeModeTest, DetailsWaitForARefreshAndThenOpenTheResult) {
    GameRow row;
    openLobby(json::array({row.json()}));
    // Looks the row up again at each tap, as a refresh may have replaced the objects.
    auto eye = [] {
        return std::static_pointer_cast<engine::Group>(rows().at(0))->findByName("eye");
    };
    // The server process sleeps 1.5 s before it answers, which keeps the refresh pending during
    // the first tap on the eye.
    server->answer(SELECT, json::array({row.json()}).dump(), 1.5);
    press("Refresh");
    advance(50);
    EXPECT_TRUE(buttonsEnabled(0.5));
    // Cleared so that a null afterwards proves the tap prepared no result.
    tempResult = nullptr;
    tapAt(eye());
    advance(400);
    EXPECT_EQ(current(), SCENE_CHALLENGE_MODE);
    EXPECT_TRUE(tempResult.is_null());
    settle();
    EXPECT_TRUE(buttonsEnabled(1));
    tapAt(eye());
    advance(400);
    EXPECT_EQ(current(), SCENE_DECLARE_WINNER);
    // Game 7 and "bob" are GameRow's defaults, so the result was built from the tapped row.
    EXPECT_EQ(tempResult["rows"][0]["gameID"], 7);
    EXPECT_EQ(tempResult["rows"][1]["name"], "bob");
}

TEST_F(ChallengeModeTest, HostingStartsTheDealJustMadeAfterTheCountDown) {
    GameRow a, b;
    // Three rows name the same opponent, yet oppNot is expected to carry "1002" once.
    a.opponentID = b.opponentID = "1002";
    openLobby(json::array({a.json(), a.json(), b.json()}));
    // The leading 1 makes the player the host, and 55 becomes the game's number.
    server->answer(INSERT, "[1, 55]");
    press("START GAME");
    EXPECT_TRUE(buttonsEnabled(0.5));
    settle();
    auto sent = server->requests(INSERT);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(*sent[0].find("player"), "1001");
    EXPECT_EQ(*sent[0].find("playerName"), "alice");
    EXPECT_EQ(*sent[0].find("oppNot"), "1002");
    // The pile on the table must still be the deal that was sent, or the two players would play
    // different cards.
    EXPECT_EQ(*sent[0].find("deck"), protocol::encodeDeck(pileAsDeck()));
    EXPECT_EQ(me.isHost, 1);
    EXPECT_EQ(me.gameID, 55);
    EXPECT_EQ(me.status, P_PLAYING);
    EXPECT_TRUE(countDownTimer.isActive());
    // The details and the help icon wait out the count-down.
    tapAt(std::static_pointer_cast<engine::Group>(rows().at(0))->findByName("eye"));
    tapAt(view().findByName(INFO2));
    advance(100);
    EXPECT_EQ(current(), SCENE_CHALLENGE_MODE);
    // Long enough for the whole count-down and the change of scene.
    advance(6000);
    EXPECT_EQ(current(), SCENE_GAME);
    EXPECT_TRUE(engine::param(Landing::given, "isChallange", false));
}

TEST_F(ChallengeModeTest, AHostsDealIsAlwaysOneTheSolverHasWon) {
    // The first shuffle cannot be won and the second is not decided; the third is sent.
    struct Judged {
        std::atomic<int> calls{0};
        std::array<protocol::Deck, 3> decks{};
    };
    auto judged = std::make_shared<Judged>();
    setDealJudge([judged](const protocol::Deck& deck, const std::atomic<bool>&) {
        int call = judged->calls++;
        if (call < 3) judged->decks[call] = deck;
        return Judgement{.verdict = call == 0   ? Verdict::NotWinnable
                                    : call == 1 ? Verdict::NotDecided
                                                : Verdict::Winnable,
                         .solution = {}};
    });
    openLobby(json::array());
    server->answer(INSERT, "[1, 57]");
    press("START GAME");
    settle();
    setDealJudge({});
    ASSERT_EQ(judged->calls, 3);
    auto sent = server->requests(INSERT);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(*sent[0].find("deck"), protocol::encodeDeck(judged->decks[2]));
    EXPECT_NE(judged->decks[0], judged->decks[2]);
    EXPECT_EQ(pileAsDeck(), judged->decks[2]);
    EXPECT_EQ(me.isHost, 1);
}

TEST_F(ChallengeModeTest, JoiningDealsTheHostsDealCardForCard) {
    openLobby(json::array());
    protocol::Deck hostDeal;
    // A descending run is a deal the test knows in full, so a match in the pile means it came from
    // the answer.
    std::iota(hostDeal.begin(), hostDeal.end(), 1);
    std::reverse(hostDeal.begin(), hostDeal.end());
    // The leading 0 makes the player the joiner. The game number arrives as the string "56" and
    // must still end up as the number 56.
    server->answer(INSERT, json::array({0, "56", protocol::encodeDeck(hostDeal)}).dump());
    press("START GAME");
    settle();
    EXPECT_EQ(pileAsDeck(), hostDeal);
    EXPECT_EQ(me.isHost, 0);
    EXPECT_EQ(me.gameID, 56);
    advance(6000);
    EXPECT_EQ(current(), SCENE_GAME);
}

TEST_F(ChallengeModeTest, RefusedStartsShowTheirCodeAndDealNothing) {
    struct Case {
        std::string answer, title;
    };
    // Only the server's own code is shown as it came. Answers that are too short, of the wrong
    // type, not JSON, or without a full deck for a joiner all become e0.
    const Case cases[] = {{"e4", "Error (e4)"},
                          {"[1]", "Error (e0)"},
                          {"[\"x\", 3]", "Error (e0)"},
                          {"oops", "Error (e0)"},
                          {R"([0, 9, "[1, 2, 3]"])", "Error (e0)"},
                          {R"([0, 9])", "Error (e0)"}};
    openLobby(json::array());
    me.gameID = 0;
    for (const auto& c : cases) {
        server->answer(INSERT, c.answer);
        press("START GAME");
        settle();
        auto dealt = pileAsDeck();
        EXPECT_TRUE(alertShows(c.title)) << c.answer;
        EXPECT_TRUE(alertShows("Please try again.")) << c.answer;
        // "[0, 9]" does carry a readable number, so this also shows that nothing is stored until
        // the whole answer has been accepted.
        EXPECT_EQ(me.gameID, 0) << c.answer;
        EXPECT_EQ(pileAsDeck(), dealt);
        EXPECT_FALSE(countDownTimer.isActive());
        // The lobby is opened once for all cases, so the next press depends on the buttons coming
        // back.
        EXPECT_TRUE(buttonsEnabled(1)) << c.answer;
        // Five cases share the title "Error (e0)", and a leftover alert would let a later one
        // pass.
        engine::runtime().stage().alerts()->removeAll();
    }
}

TEST_F(ChallengeModeTest, TheBackKeyDuringTheCountDownReturnsToTheMainMenu) {
    openLobby(json::array());
    server->answer(INSERT, "[1, 55]");
    press("START GAME");
    settle();
    ASSERT_TRUE(countDownTimer.isActive());
    engine::runtime().key("back", engine::KeyEvent::Phase::Down);
    engine::runtime().key("back", engine::KeyEvent::Phase::Up);
    advance(400);
    EXPECT_EQ(current(), SCENE_MAIN_MENU);
    EXPECT_FALSE(countDownTimer.isActive());
    // Runs past the moment the count-down would have ended, to show that no leftover step pulls
    // the player into the game.
    advance(6000);
    EXPECT_EQ(current(), SCENE_MAIN_MENU);
}

TEST_F(ChallengeModeTest, AStartAnswerAfterThePlayerLeftStartsNothing) {
    openLobby(json::array());
    // The one-second delay leaves time to go back to the menu while the start is still unanswered.
    server->answer(INSERT, "[1, 55]", 1.0);
    me.gameID = 0;
    press("START GAME");
    advance(50);
    engine::runtime().key("back", engine::KeyEvent::Phase::Down);
    engine::runtime().key("back", engine::KeyEvent::Phase::Up);
    advance(400);
    ASSERT_EQ(current(), SCENE_MAIN_MENU);
    settle();
    // The request did reach the server, so the unchanged game number comes from the lobby ignoring
    // the answer and not from a press that was lost.
    EXPECT_EQ(server->requests(INSERT).size(), 1u);
    EXPECT_EQ(me.gameID, 0);
    EXPECT_FALSE(countDownTimer.isActive());
    advance(6000);
    EXPECT_EQ(current(), SCENE_MAIN_MENU);
}

// A list nested thousands deep, as a hostile server may send it, is refused as it is read and shown
// as a server that is down; numbers past what an int holds read as nothing.
TEST_F(ChallengeModeTest, AListThatCannotBeIsShownAsTheServerDown) {
    std::string deep = "[" + std::string(20000, '[') + std::string(20000, ']') + "]";
    const std::string huge = R"([[7,"bo",9,0,"2026-12-24",0,1e308,1,1,1e308,1,1,1,1,0]])";
    for (const std::string& answer : {deep, huge}) {
        me.ELO = 1500;
        openLobby(answer);
        EXPECT_EQ(current(), SCENE_CHALLENGE_MODE);
        EXPECT_EQ(me.ELO, 1500);
        engine::runtime().stage().alerts()->removeAll();
        engine::scenes().gotoScene(SCENE_MAIN_MENU);
        advance(300);
    }
    openLobby(deep);
    EXPECT_TRUE(alertShows(SERVER_DOWN_TEXT));
    EXPECT_TRUE(rows().empty());
}

TEST_F(ChallengeModeTest, OpponentNamesAreCutByCharactersNotBytes) {
    GameRow game;
    // 24 characters, one past the room: the cut falls inside the two-byte ones.
    game.opponent = std::string(19, 'a') + "\u00e9\u00e9\u00e9\u00e9\u00e9";
    openLobby(json::array({game.json()}));
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(part(rows()[0], "opponent"), std::string(19, 'a') + "\u00e9...");
}

} // namespace
