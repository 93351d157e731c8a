// One whole game played through touches: a fixed deal, won by the moves a solver finds, each made
// as a drag or a tap at the card's place on the screen.

#include "play_fixture.h"

#include <variant>

namespace {

using WholeGameTest = PlayTest;

TEST_F(WholeGameTest, AFixedDealIsWonByDragsAndTaps) {
    std::vector<solver::Move> moves;
    ASSERT_NO_FATAL_FAILURE(dealWonDeal(moves));
    ASSERT_FALSE(table().model.busy);
    for (const auto& move : moves) {
        playMove(move);
        if (HasFailure()) break;
    }

    EXPECT_EQ(table().model.cardsHome, 52);
    EXPECT_EQ(table().model.suitsDone, 4);
    EXPECT_EQ(winsStarted, 1);
    EXPECT_EQ(session->scoring.points, 1378);
    EXPECT_GT(soundsOf(GameSound::TapMove), 0);
    EXPECT_EQ(soundsOf(GameSound::Home), 52);
    auto shown = captionTexts();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "+52"), shown.end());
    for (int h = 1; h <= 4; ++h) {
        ASSERT_TRUE(table().cardIn(table().homeCells[h]));
        EXPECT_EQ(table().cardIn(table().homeCells[h])->gameValue, 13);
        EXPECT_EQ(table().cardIn(table().homeCells[h])->suit, homeCellSuit(h));
    }
    for (int c = 1; c <= 8; ++c)
        EXPECT_FALSE(table().topCard(c));
}

} // namespace
