// The rules asked of a table laid out in one line: no engine, no display, no database, no
// touches. How they play out under the finger is in tests/game.

#include "game/deck.h"
#include "game/rules.h"
#include "game/table.h"
#include "support/card_names.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>

namespace {

// Columns from their row-1 card up, the free cells, and the top card of each home cell's pile
// (in the cell of its suit).
struct Layout {
    std::array<std::string, 8> columns;
    std::array<std::string, 4> freeCells;
    std::array<std::string, 4> homeTops;
};

TableCardRef tableCard(const std::string& name) {
    auto c = std::make_shared<TableCard>();
    const Card& k = card[cardIndex(name)];
    c->cardIndex = cardIndex(name);
    c->suit = k.suit, c->value = k.value, c->gameValue = k.gameValue, c->color = k.color;
    c->name = name;
    return c;
}

void lay(const Layout& layout) {
    makeDeck();
    table = TableState{};
    for (int column = 1; column <= 8; ++column) {
        std::istringstream names(layout.columns[column - 1]);
        for (std::string name; names >> name;) {
            auto c = tableCard(name);
            c->cardBelow = table.columnTop[column];
            c->row = c->cardBelow ? c->cardBelow->row + 1 : 1;
            c->column = column;
            c->topCardIdx = column;
            table.columnTop[column] = c;
        }
    }
    for (int i = 1; i <= 4; ++i) {
        if (layout.freeCells[i - 1].empty()) continue;
        auto c = tableCard(layout.freeCells[i - 1]);
        c->area = "f" + std::to_string(i);
        table.freeCells[i].card = c;
    }
    for (const std::string& top : layout.homeTops) {
        if (top.empty()) continue;
        auto c = tableCard(top);
        int cell = homeCellOf(c->suit);
        c->area = "h" + std::to_string(cell);
        table.homeCells[cell].card = c;
        table.cardsHome += c->gameValue;
    }
}

// The card of that name in a column or a cell.
TableCardRef on(const std::string& name) {
    for (int column = 1; column <= 8; ++column)
        for (auto c = table.columnTop[column]; c; c = c->cardBelow)
            if (c->name == name) return c;
    for (auto* cells : {&table.freeCells, &table.homeCells})
        for (auto& cell : *cells)
            if (cell.card && cell.card->name == name) return cell.card;
    return nullptr;
}

const std::array<std::string, 4> FULL_CELLS = {"2S", "3S", "4S", "5S"};
const std::array<std::string, 8> FILLER = {"KC", "KD", "QC", "QS", "JD", "JH", "10C", "10S"};

TEST(Rules, CapacityIsTwiceFreeCellsTimesEmptyColumnsPlusOne) {
    const int expected[5][4] = {{1, 1, 1, 1}, {2, 3, 5, 7}, {3, 5, 9, 13}, {4, 7, 13, 19},
                                {5, 9, 17, 25}};
    for (int f = 0; f <= 4; ++f) {
        for (int e = 0; e <= 3; ++e) {
            Layout layout;
            for (int i = 0; i < 4 - f; ++i)
                layout.freeCells[i] = FULL_CELLS[i];
            for (int c = 0; c < 8 - e; ++c)
                layout.columns[c] = FILLER[c];
            lay(layout);
            EXPECT_EQ(moveCapacity(), expected[f][e]) << f << " free cells, " << e << " columns";
        }
    }
}

TEST(Rules, ARunIsTheOrderedCardsFromACardToItsColumnsTop) {
    lay({{"KC 9H 8S 7H", "5D"}, {"QH"}, {"AS"}});
    const struct {
        const char* card;
        int run;
    } cases[] = {{"7H", 1}, {"8S", 2}, {"9H", 3}, {"KC", 0}, {"5D", 1}, {"QH", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(runLength(*on(c.card)), c.run) << c.card;
    EXPECT_TRUE(inHomeCell(*on("AS")));
    EXPECT_FALSE(inColumn(*on("QH")));
}

TEST(Rules, ACardStacksOneRankLowerInTheOtherColourOrWhereItCameFrom) {
    lay({{"9H 8S", "9S", "10D", "QC"}, {}, {}});
    const struct {
        const char* card;
        const char* onto;
        bool stacks;
    } cases[] = {{"8S", "9H", true}, {"9S", "10D", true}, {"8S", "9S", false},
                 {"9H", "QC", false}, {"10D", "QC", false}};
    for (const auto& c : cases)
        EXPECT_EQ(canStackOn(*on(c.card), *on(c.onto)), c.stacks) << c.card << " on " << c.onto;
}

TEST(Rules, HomeTakesTheAceOfItsSuitThenEachNextRank) {
    lay({{"AH", "AS", "2C", "3D", "2D"}, {"4D"}, {"AD"}});
    const struct {
        const char* card;
        int home;
    } cases[] = {{"AH", 1}, {"AS", 4}, {"2C", 0}, {"2D", 3}, {"3D", 0}, {"4D", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(firstHomeFor(*on(c.card)), c.home) << c.card;
    EXPECT_FALSE(canGoHome(*on("AH"), 2)); // clubs
    EXPECT_EQ(firstEmptyFreeCell(), 2);
}

TEST(Rules, APlacementSaysWhatItCaused) {
    lay({{"KH", "KC", "KD", "KS", "5C 4D"}, {}, {"QH", "QC", "QD", "QS"}});
    auto home = [](const std::string& name) {
        auto king = on(name);
        liftCard(king);
        closestCard = {nullptr, &table.homeCells[homeCellOf(king->suit)]};
        return placeCard(king);
    };
    for (const char* king : {"KH", "KC", "KD"}) {
        Placement placed = home(king);
        EXPECT_TRUE(placed.wentHome && placed.suitDone && !placed.gameWon) << king;
    }
    // A move between columns causes nothing.
    auto four = on("4D");
    liftCard(four);
    closestCard = {nullptr, &table.columnSlots[1]};
    Placement moved = placeCard(four);
    EXPECT_FALSE(moved.wentHome || moved.suitDone || moved.gameWon);
    EXPECT_EQ(four->column, 1);
    EXPECT_EQ(four->row, 1);
    EXPECT_EQ(table.columnTop[5], on("5C"));

    Placement last = home("KS");
    EXPECT_TRUE(last.gameWon);
    EXPECT_EQ(table.suitsDone, 4);
    EXPECT_EQ(table.cardsHome, 52);
}

} // namespace
