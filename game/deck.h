#pragma once
// The 52 card records, the deal order and the shuffle that makes it.

#include "game/suit.h"
#include "protocol/deck_text.h"
#include "storage/mirror.h"

struct Card {
    Suit suit = Suit::None;
    int value = 0;     // face image key: 2..10, 11 ace, 12 jack, 13 queen, 14 king
    int gameValue = 0; // rank for the rules: ace 1 .. king 13
    int color = 0;     // 1 black, 2 red
};

extern Mirror<Card> card;    // 1..52, index (suit - 1) * 13 + (value - 1)
extern Mirror<int> cardPile; // 1..52: the card dealt i-th; -1 once dealt

void makeDeck();
// Fills entries 1..count of cardPile with a uniformly random permutation of 1..count.
void shuffle(int count);
// One Fisher-Yates pass over entries 1..n of the shuffle's work array.
void shuffleFisherYates(int n);

// The deal lays the deal order out row by row: entry i (from 1) goes to this column and row.
constexpr int dealtColumn(int entry) {
    return (entry - 1) % 8 + 1;
}
constexpr int dealtRow(int entry) {
    return (entry - 1) / 8 + 1;
}

// The deal order as deck text entries, and back.
protocol::Deck pileAsDeck();
void setPileFromDeck(const protocol::Deck& deck);
