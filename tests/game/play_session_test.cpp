// The end of a game: whatever it has under way when its session goes, nothing of it runs on.

#include "play_fixture.h"

namespace {

class PlaySessionTest : public PlayTest {};

// AH flies home by a tap and a tap on 5S waits for it; the game ends before AH lands.
TEST_F(PlaySessionTest, EndingMidMoveLeavesNothingToLand) {
    layOut({{"KD 9H", "10S", "QC AH", "QS", "JD", "JH", "10C", "KC 5S"}, {}, {}});
    tap(find("AH"));
    engine::runtime().advance(50);
    tap(find("5S"));
    ASSERT_TRUE(session->input.queued().card);
    ASSERT_TRUE(table().model.busy);
    int points = session->scoring.points;
    size_t heard = sounds.size();

    session->end();
    EXPECT_EQ(table().moves.running(), 0u);
    EXPECT_FALSE(session->input.queued().card);
    engine::runtime().advance(5000);
    EXPECT_FALSE(engine::tweens().busy());
    EXPECT_EQ(session->scoring.points, points);
    EXPECT_EQ(sounds.size(), heard);
    EXPECT_EQ(winsStarted, 0);
}

} // namespace
