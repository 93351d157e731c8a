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

namespace detail {
// Deck index (suit - 1) * 13 + (value - 1), value 2..10, 11 ace, 12 jack, 13 queen, 14 king.
constexpr PlayCard playCardOf(int index) {
    auto suit = static_cast<Suit>((index - 1) / 13 + 1);
    int value = (index - 1) % 13 + 2;
    return {.suit = suit,
            .gameValue = value == 11  ? 1
                         : value > 11 ? value - 1
                                      : value,
            .color = suit == Suit::Spade || suit == Suit::Club ? 1 : 2};
}
// Worked out once: the rules ask for these in their innermost loops.
inline constexpr std::array<PlayCard, 53> PLAY_CARDS = [] {
    std::array<PlayCard, 53> cards{};
    for (int i = 1; i <= 52; ++i)
        cards[i] = playCardOf(i);
    return cards;
}();
} // namespace detail

// The card of deck index 1..52.
inline const PlayCard& playCard(int index) {
    return detail::PLAY_CARDS[index];
}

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
constexpr Suit homeCellSuit(int cell) {
    constexpr Suit suits[] = {Suit::None, Suit::Heart, Suit::Club, Suit::Diamond, Suit::Spade};
    return cell >= 1 && cell <= 4 ? suits[cell] : Suit::None;
}
// The home cell of a suit: spade 4, heart 1, diamond 3, club 2.
constexpr int homeCellOf(Suit suit) {
    constexpr int cells[] = {0, 4, 1, 3, 2};
    return cells[suitNumber(suit)];
}

// Puts `card` on top of column `column` (a dealt card).
void addToColumn(TableModel& model, int card, int column);
