#pragma once
// The table as the rules see it: which card lies where, by deck index, and nothing of how it is
// shown. The game screen's display cards follow it; the rules (game/rules) read and change it.

#include "game/suit.h"

#include <array>
#include <vector>

// The piles of the table: a column, a free cell, a home cell.
enum class Area { None, Column, FreeCell, HomeCell };

// A pile: column 1..8, free cell 1..4 or home cell 1..4; none when `area` is None.
struct Pile {
    Area area = Area::None;
    int idx = 0;
    explicit operator bool() const { return area != Area::None; }
    bool operator==(const Pile&) const = default;
};

// Where a card lies: its pile and, in a column, its row (1 at the bottom); none while it is
// lifted or not dealt yet.
struct Spot {
    Pile pile;
    int row = 0;
    bool operator==(const Spot&) const = default;
};

// A card's facts as the rules use them.
struct PlayCard {
    Suit suit = Suit::None;
    int gameValue = 0; // ace 1 .. king 13
    int color = 0;     // 1 black, 2 red
};
// The card of deck index 1..52: index (suit - 1) * 13 + (value - 1), value 2..10, 11 ace, 12
// jack, 13 queen, 14 king.
PlayCard playCard(int index);

struct TableModel {
    std::array<std::vector<int>, 9> columns{}; // 1..8: the cards from row 1 up
    std::array<int, 5> freeCells{};            // 1..4: the card held, 0 for none
    std::array<int, 5> homeCells{};            // 1..4: the top card of the pile, 0 for none
    std::array<Spot, 53> spots{};              // 1..52: where each card lies
    // The card taken up and the cards carried on it (upwards), off the table until placed, and
    // the card it lay on (0 for none): the way back onto it stays open.
    struct Lifted {
        std::vector<int> cards;
        Spot from;
        int below = 0;
    } lifted;
    int cardsHome = 0; // cards put into home cells, 0..52
    int suitsDone = 0; // kings put into home cells, 0..4
    bool busy = true;  // while the deal runs or a card is between liftCard and placeCard
};

// Home cell suits: 1 hearts, 2 clubs, 3 diamonds, 4 spades.
Suit homeCellSuit(int cell);
// The home cell of a suit: spade 4, heart 1, diamond 3, club 2.
int homeCellOf(Suit suit);

// Puts `card` on top of column `column` (a dealt card).
void addToColumn(TableModel& model, int card, int column);
