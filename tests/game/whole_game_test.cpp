// One whole game played through touches: a fixed deal, won by the moves a solver finds, each made
// as a drag or a tap at the card's place on the screen.

#include "play_fixture.h"
#include "solver.h"

#include <variant>

namespace {

const char* const WON_DEAL =
    "[37,21,22,34,50,6,32,28,7,20,1,13,42,11,3,16,31,48,19,12,49,5,18,24,9,2,30,4,17,41,26,38,44,"
    "43,40,47,27,15,25,46,35,23,45,36,8,14,51,39,33,52,29,10]";

class WholeGameTest : public PlayTest {
  protected:
    // Makes one solver move the way a player would: home and free-cell moves by a tap where the
    // tap rule picks the same place, everything else by a drag onto the destination.
    void play(const solver::Move& move) {
        using solver::Kind;
        bool fromCell = move.kind == Kind::FreeToHome || move.kind == Kind::FreeToColumn;
        TableCardRef moving =
            fromCell ? table.freeCells[move.from + 1].card : table.columnTop[move.from + 1];
        ASSERT_TRUE(moving);
        switch (move.kind) {
        case Kind::ColumnToHome:
        case Kind::FreeToHome:
            tap(moving);
            break;
        case Kind::ColumnToFree:
            if (firstHomeFor(*moving) == 0 && firstEmptyFreeCell() == move.to + 1)
                tap(moving);
            else
                drag(moving, at(table.freeCells[move.to + 1]));
            break;
        case Kind::FreeToColumn:
        case Kind::ColumnToColumn: {
            const auto& top = table.columnTop[move.to + 1];
            drag(moving, top ? at(top) : at(table.columnSlots[move.to + 1]));
            break;
        }
        }
        settle();
        if (move.kind == Kind::FreeToColumn || move.kind == Kind::ColumnToColumn)
            EXPECT_EQ(table.columnTop[move.to + 1], moving);
        else if (move.kind == Kind::ColumnToFree)
            EXPECT_EQ(moving->area, "f" + std::to_string(move.to + 1));
        else
            EXPECT_EQ(moving->area[0], 'h');
    }
};

TEST_F(WholeGameTest, AFixedDealIsWonByDragsAndTaps) {
    auto decoded = protocol::decodeDeck(WON_DEAL);
    ASSERT_TRUE(std::holds_alternative<protocol::Deck>(decoded));
    const auto& deck = std::get<protocol::Deck>(decoded);
    setPileFromDeck(deck);
    auto moves = solver::solve(solver::dealtBoard());
    ASSERT_TRUE(moves);

    deal(deck);
    ASSERT_FALSE(busy);
    for (const auto& move : *moves) {
        play(move);
        if (HasFailure()) break;
    }

    EXPECT_EQ(table.cardsHome, 52);
    EXPECT_EQ(table.suitsDone, 4);
    EXPECT_EQ(winsStarted, 1);
    EXPECT_EQ(points, 1378);
    EXPECT_GT(soundsOf(GameSound::TapMove), 0);
    EXPECT_EQ(soundsOf(GameSound::Home), 52);
    auto shown = captionTexts();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "+52"), shown.end());
    for (int h = 1; h <= 4; ++h) {
        ASSERT_TRUE(table.homeCells[h].card);
        EXPECT_EQ(table.homeCells[h].card->gameValue, 13);
        EXPECT_EQ(table.homeCells[h].card->suit, homeCellSuit(h));
    }
    for (int c = 1; c <= 8; ++c)
        EXPECT_FALSE(table.columnTop[c]);
}

} // namespace
