// The rules asked of a table model laid out in one line: no engine, no display, no database, no
// touches. How they play out under the finger is in tests/game.

#include "game/rules.h"
#include "support/card_names.h"
#include "support/table_layout.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

int c(const std::string& name) {
    return cardIndex(name);
}

// These cards appear in neither FILLER nor the 5H, 6S and similar cards that the drop cases move,
// so filling the cells does not put a card on the table twice.
const std::array<std::string, 4> FULL_CELLS = {"2S", "3S", "4S", "5S"};
const std::array<std::string, 8> FILLER = {"KC", "KD", "QC", "QS", "JD", "JH", "10C", "10S"};

TEST(Rules, CapacityIsTwiceFreeCellsTimesEmptyColumnsPlusOne) {
    // Rows are free cells and columns are empty columns. With an empty column the value is 2 * f *
    // e + 1, so 4 cells and 3 columns give 25. Without one it is f + 1, which is why the first
    // column reads 1 to 5.
    const int expected[5][4] = {
        {1, 1, 1, 1}, {2, 3, 5, 7}, {3, 5, 9, 13}, {4, 7, 13, 19}, {5, 9, 17, 25}};
    for (int f = 0; f <= 4; ++f) {
        for (int e = 0; e <= 3; ++e) {
            TableLayout layout;
            // Filling 4 - f cells leaves f of them free; the columns below are filled the same way
            // to leave e empty.
            for (int i = 0; i < 4 - f; ++i)
                layout.freeCells[i] = FULL_CELLS[i];
            for (int col = 0; col < 8 - e; ++col)
                layout.columns[col] = FILLER[col];
            EXPECT_EQ(moveCapacity(layTable(layout)), expected[f][e])
                << f << " free cells, " << e << " columns";
        }
    }
}

TEST(Rules, ARunIsTheOrderedCardsFromACardToItsColumnsTop) {
    // A column is written from its bottom card to its top card, followed by the free cells and the
    // home cells.
    const TableModel model = layTable({{"KC 9H 8S 7H", "5D"}, {"QH"}, {"AS"}});
    const struct {
        const char* card;
        int run;
    } cases[] = {{"7H", 1}, {"8S", 2}, {"9H", 3}, {"KC", 0}, {"5D", 1}, {"QH", 1}};
    // KC gives 0 because 9H does not follow it in rank, so the cards from KC upwards are no run. A
    // lone card, in a column or a free cell, counts as a run of 1.
    for (const auto& k : cases)
        EXPECT_EQ(runLength(model, c(k.card)), k.run) << k.card;
    EXPECT_TRUE(inHomeCell(model, c("AS")));
    EXPECT_FALSE(inColumn(model, c("QH")));
    // The card asked about is not part of the answer, just those lying on it.
    EXPECT_EQ(cardsOn(model, c("9H")), (std::vector<int>{c("8S"), c("7H")}));
    EXPECT_EQ(longestColumn(model), 4);
}

TEST(Rules, ACardStacksOneRankLowerInTheOtherColourOrWhereItCameFrom) {
    const TableModel model = layTable({{"9H 8S", "9S", "10D", "QC"}, {}, {}});
    const struct {
        const char* card;
        const char* onto;
        bool stacks;
    } cases[] = {{"8S", "9H", true},
                 {"9S", "10D", true},
                 {"8S", "9S", false},
                 {"9H", "QC", false},
                 {"10D", "QC", false}};
    // Nothing is lifted here, so the sequence rule alone decides: 8S on 9S fails by colour, while
    // 9H and 10D on QC fail by rank. The exception for a card's origin is tested with a lifted
    // card further down.
    for (const auto& k : cases)
        EXPECT_EQ(canStackOn(model, c(k.card), c(k.onto)), k.stacks) << k.card << " on " << k.onto;
}

TEST(Rules, HomeTakesTheAceOfItsSuitThenEachNextRank) {
    const TableModel model = layTable({{"AH", "AS", "2C", "3D", "2D"}, {"4D"}, {"AD"}});
    const struct {
        const char* card;
        int home;
    } cases[] = {{"AH", 1}, {"AS", 4}, {"2C", 0}, {"2D", 3}, {"3D", 0}, {"4D", 0}};
    // Home cells are numbered by suit: hearts 1, clubs 2, diamonds 3, spades 4, and 0 means that
    // none takes the card. With AD home, 2D goes to cell 3, but 3D must wait for it.
    for (const auto& k : cases)
        EXPECT_EQ(firstHomeFor(model, c(k.card)), k.home) << k.card;
    EXPECT_FALSE(canGoHome(model, c("AH"), 2)); // clubs
    EXPECT_EQ(firstEmptyFreeCell(model), 2);
}

// Where the lifted card goes down: the nearest candidate, ties to the earlier kind. Each
// candidate lies at distance 1 from the card, but `near` at 0.5 and `far` (its origin) at 2.
TEST(Rules, TheDropTargetIsTheNearestWithTiesInOrder) {
    // Most cases set two candidates at equal distance, so the order of kinds decides. In the
    // second, column 4 with 6S beats the empty column 2 despite its higher number. In the run case
    // the free cell is nearest at 0.5, yet it is no candidate for two cards, so the run returns to
    // column 1.
    const struct {
        const char* name;
        TableLayout layout;
        const char* lifted;
        Pile near, far;
        Pile expected;
    } cases[] = {
        {"NearestWins",
         {{"KD 5H", "6S", "QC", "QS", "JD", "JH", "6C", "10S"}, FULL_CELLS, {}},
         "5H",
         {Area::Column, 7},
         {},
         {Area::Column, 7}},
        {"ColumnTopCardBeforeEmptyColumn",
         {{"KC", "", "QC", "6S", "QS", "JD", "JH", "QD 5H"}, FULL_CELLS, {}},
         "5H",
         {},
         {Area::Column, 8},
         {Area::Column, 4}},
        {"LowerEmptyColumnFirst",
         {{"KC", "KD", "", "QC", "", "QS", "JD", "QD 5H"}, FULL_CELLS, {}},
         "5H",
         {},
         {Area::Column, 8},
         {Area::Column, 3}},
        {"EmptyColumnBeforeFreeCell",
         {{"KC", "KD", "QH", "QC", "", "QS", "JD", "QD 5H"}, {"", "2S", "", "4S"}, {}},
         "5H",
         {},
         {Area::Column, 8},
         {Area::Column, 5}},
        {"LowerFreeCellFirst",
         {{"KC", "KD", "QH", "QC", "JC", "QS", "JD", "QD 5H"}, {"", "2S", "", "4S"}, {}},
         "5H",
         {},
         {Area::Column, 8},
         {Area::FreeCell, 1}},
        {"FreeCellBeforeHome",
         {{"KD AC", "KC", "QH", "QC", "JC", "QS", "JD", "10D"}, {"", "2S", "3S", "4S"}, {}},
         "AC",
         {},
         {Area::Column, 1},
         {Area::FreeCell, 1}},
        {"RunNeverGoesToACell",
         {{"KD 6H 5S", "KC", "QH", "QC", "JC", "QS", "JD", "10D"}, {}, {}},
         "6H",
         {Area::FreeCell, 1},
         {},
         {Area::Column, 1}},
        {"AceOnlyToItsOwnHome",
         {{"KD AC", "KC", "QH", "QC", "JC", "QS", "JD", "10D"}, FULL_CELLS, {}},
         "AC",
         {Area::HomeCell, 1},
         {Area::Column, 1},
         {Area::HomeCell, 2}},
    };
    for (const auto& k : cases) {
        TableModel model = layTable(k.layout);
        // The lift must come first: chooseDropTarget is given no card and can learn from the model
        // alone what is being moved and where it came from.
        liftCard(model, c(k.lifted));
        Pile chosen = chooseDropTarget(model, [&k](Pile target) {
            return target == k.near ? 0.5 : target == k.far ? 2 : 1;
        });
        EXPECT_EQ(chosen, k.expected) << k.name;
    }
}

TEST(Rules, ATapSendsHomeThenToAFreeCellFromAColumnElseNowhere) {
    // An empty expected pile means the card stays. 7H in a free cell stays although three other
    // cells are empty, because a tap does not move a card from cell to cell.
    const struct {
        const char* name;
        TableLayout layout;
        const char* tapped;
        Pile expected;
    } cases[] = {
        {"HomeBeforeAFreeCell", {{"KD AH"}, {}, {}}, "AH", {Area::HomeCell, 1}},
        {"FreeCellWhenNoHomeTakesIt", {{"KD 7H"}, {"", "9S"}, {}}, "7H", {Area::FreeCell, 1}},
        {"StaysWithNoFreeCell", {{"KD 7H"}, FULL_CELLS, {}}, "7H", {}},
        {"FreeCellCardOnlyTriesHome", {{"KD"}, {"7H"}, {}}, "7H", {}},
        {"FreeCellCardGoesHome", {{"KD"}, {"", "2H"}, {"AH"}}, "2H", {Area::HomeCell, 1}},
    };
    for (const auto& k : cases) {
        TableModel model = layTable(k.layout);
        liftCard(model, c(k.tapped));
        EXPECT_EQ(tapTarget(model), k.expected) << k.name;
    }
}

TEST(Rules, LiftingKeepsTheWayBackAndTakesTheRunAlong) {
    TableModel model = layTable({{"3D 9C 8H", "KC"}, {}, {}});
    // The return value is the pile the card left, and 8H is lifted along with 9C because it lies
    // on it.
    EXPECT_EQ(liftCard(model, c("9C")), (Pile{Area::Column, 1}));
    EXPECT_EQ(model.lifted.cards, (std::vector<int>{c("9C"), c("8H")}));
    // The column gives up its cards at the lift, not at the placement, while cardBelow still
    // reports the card that 9C was taken from.
    EXPECT_EQ(columnTop(model, 1), c("3D"));
    EXPECT_EQ(cardBelow(model, c("9C")), c("3D"));
    EXPECT_TRUE(canStackOn(model, c("9C"), c("3D"))); // out of sequence, but its origin
    // 9C does not fit on KC by rank, and placeCard puts it there all the same: the rules are
    // applied when a target is chosen, not here.
    placeCard(model, {Area::Column, 2});
    EXPECT_EQ(model.columns[2], (std::vector<int>{c("KC"), c("9C"), c("8H")}));
    // Columns and heights count from 1, so 8H above KC and 9C is at height 3.
    EXPECT_EQ(model.spots[c("8H")], (Spot{{Area::Column, 2}, 3}));
    EXPECT_EQ(cardBelow(model, c("9C")), c("KC"));
    EXPECT_TRUE(model.lifted.cards.empty());
}

TEST(Rules, APlacementSaysWhatItCaused) {
    // With the four queens home, 48 cards are done and each king completes its suit.
    TableModel model = layTable({{"KH", "KC", "KD", "KS"}, {}, {"QH", "QC", "QD", "QS"}});
    auto home = [&model](const std::string& name) {
        liftCard(model, c(name));
        return placeCard(model, {Area::HomeCell, homeCellOf(playCard(c(name)).suit)});
    };
    // The spade king is left out so that none of these three placements can win the game.
    for (const char* king : {"KH", "KC", "KD"}) {
        Placement placed = home(king);
        EXPECT_TRUE(placed.wentHome && placed.suitDone && !placed.gameWon) << king;
    }
    // A move between columns causes nothing.
    liftCard(model, c("KS"));
    // Column 1 was emptied when KH went home, so KS lands there at height 1 and column 4 then
    // reports 0, meaning no card.
    Placement moved = placeCard(model, {Area::Column, 1});
    EXPECT_FALSE(moved.wentHome || moved.suitDone || moved.gameWon);
    EXPECT_EQ(model.spots[c("KS")], (Spot{{Area::Column, 1}, 1}));
    EXPECT_EQ(columnTop(model, 4), 0);

    // The fourth king brings the count from 51 to 52 and is the one placement that reports the
    // win.
    Placement last = home("KS");
    EXPECT_TRUE(last.gameWon);
    EXPECT_EQ(model.suitsDone, 4);
    EXPECT_EQ(model.cardsHome, 52);
}

} // namespace
