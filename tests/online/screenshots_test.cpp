// Pictures of the lobby with a game in every state, its count-down, and a result after the
// reveal, into <build>/screenshots/ for a person to look at.

#include "game_rows.h"
#include "online_fixture.h"

#include "online/challenge_games.h"
#include "support/screenshot_window.h"

namespace {

using nlohmann::json;

class ChallengeScreenshots : public OnlineFixture {
  protected:
    ChallengeScreenshots() { screen = {screenshotWindow().width, screenshotWindow().height}; }
    static std::filesystem::path out(const std::string& name) {
        return screenshotWindow().file(name);
    }
};

TEST_F(ChallengeScreenshots, LobbyCountDownAndResult) {
    json list = json::array();
    const char* names[] = {"bob", "carol", "dave", "erin", "frank", "grace", "heidi"};
    int states[][3] = {{9, 0, 1}, {0, 0, 0}, {2, 0, 0}, {9, 1, 1}, {9, 1, 2}, {9, 1, 3}, {9, 1, 2}};
    for (int i = 0; i < 7; ++i) {
        GameRow row;
        row.gameID = 20 - i;
        row.opponent = names[i];
        row.status = states[i][0];
        row.saw = states[i][1];
        row.meWon = states[i][2];
        row.opponentCountry = i == 6 ? json() : json(10 + 7 * i);
        list.push_back(row.json());
    }
    server->answer("gameSelect2015.php", list.dump());
    ASSERT_TRUE(engine::scenes().gotoScene(SCENE_CHALLENGE_MODE, {ANIM_FADE, 250, {}}));
    settle();
    EXPECT_TRUE(engine::runtime().capture(out("challenge_lobby.png")));

    server->answer("game2015.php", "[1, 77]");
    tapAt(view().findByName("START GAME"));
    settle();
    // The title has grown in; the first number follows 2.5 s after the start.
    advance(400);
    EXPECT_TRUE(engine::runtime().capture(out("challenge_countdown.png")));
    advance(2000);
    EXPECT_TRUE(engine::runtime().capture(out("challenge_countdown_3.png")));

    GameRow won;
    tempResult = makeTempResult(readChallengeGames(json::array({won.json()}))->at(0), me);
    ASSERT_TRUE(engine::scenes().gotoScene(SCENE_DECLARE_WINNER, {ANIM_FADE, 250, {}}));
    advance(14000);
    EXPECT_TRUE(engine::runtime().capture(out("challenge_result.png")));
}

} // namespace
