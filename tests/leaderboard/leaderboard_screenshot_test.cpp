// Pictures of both boards in both modes, from a real server seeded with players,
// with profile pictures: <build>/screenshots/leaderboard_<board>_<mode>.png, for a person to look
// at.

#include "leaderboard_fixture.h"

#include "app/screen_kit.h"
#include "support/screenshot_window.h"

namespace lbtest {
namespace {

class LeaderboardScreenshot : public LeaderboardFixture {
  protected:
    LeaderboardScreenshot() {
        pixelWidth = screenshotWindow().width;
        pixelHeight = screenshotWindow().height;
    }
    void SetUp() override {
        LeaderboardFixture::SetUp();
        // The main menu leaves its background behind every screen.
        createBackgroudMeni();
    }
};

TEST_F(LeaderboardScreenshot, BothBoardsInBothModes) {
    ASSERT_EQ(server.runSubcommand("seed", {"--players", "40", "--seed", "3"}), 0);
    // Letters the name glyphs lack among them: an accent, a tick, CJK.
    const char* names[] = {"Anna_K",   "Jos\u00e9 Smith",
                           "Chen Li",  "Dora \u2713",
                           "Emil (2)", "\u674e\u767d",
                           "Gus",      "Hana",
                           "Ivo",      "Jules",
                           "Kofi",     "Lena",
                           "Mateo",    "Nils",
                           "Olga",     "Pia",
                           "Quinn",    "Rui",
                           "Sven",     "Tess",
                           "Uma",      "Vik"};
    int countries[] = {5, 44, 67, 158, 1, 80};
    for (int i = 0; i < 22; ++i)
        makePlayer(std::to_string(600 + i), names[i], 400000 - 15000 * i - (i == 2 ? 15000 : 0),
                   countries[i % 6]);
    logIn("611", "Lena", countries[11 % 6]);
    world = true;
    const auto& out = screenshotWindow().folder;
    for (int board : {CHALLENGE_BOARD, SCORE_BOARD}) {
        open(board);
        for (const char* mode : {"My position", "Top 20"}) {
            if (std::string(mode) == "Top 20") pressAndWait(mode);
            // Pictures for every row that has one, then the scroll to the own row.
            pumpUntil([] { return engine::httpRequestsInFlight() == 0; });
            engine::runtime().advance(700);
            std::string file = std::string("leaderboard_") +
                               (board == CHALLENGE_BOARD ? "challenge" : "score") + "_" +
                               (std::string(mode) == "Top 20" ? "top20" : "position") + ".png";
            ASSERT_TRUE(engine::runtime().capture(out / file)) << file;
        }
    }
}

} // namespace
} // namespace lbtest
