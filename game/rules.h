#pragma once
// FreeCell's rules over the table's state: which cards may be picked up, how many may move
// together, where they may be put down; and the two operations that move cards on it. They read
// and change only the cards' places (area, column, row, cardBelow) and ranks; what a move shows,
// sounds and scores is up to the caller (card input commits moves).

#include "game/table.h"

#include <vector>

// A drop target: a table card, or a place that is not a card (cell or empty-column marker).
struct DropTarget {
    TableCardRef card;
    Place* place = nullptr;
    explicit operator bool() const { return card || place; }
    bool operator==(const DropTarget&) const = default;
};

// The current drop target of the card being moved.
extern DropTarget closestCard;

bool inColumn(const TableCard& card);
bool inHomeCell(const TableCard& card);
// How many cards move when `card` is picked up; 0 when it may not be picked up as a run.
int runLength(const TableCard& card);
// The longest run that may be picked up now: 2 x F x E + 1 with an empty column, F + 1 without.
int moveCapacity();
// Whether `topCard` takes `card`: it is the card `card` was lifted from, or one rank higher in the
// other colour.
bool canStackOn(const TableCard& card, const TableCard& topCard);
// Whether home cell `homeIndex` (1..4) takes the single card `card`.
bool canGoHome(const TableCard& card, int homeIndex);
// The home cell that takes `card`, or 0.
int firstHomeFor(const TableCard& card);
// The first empty free cell, or 0.
int firstEmptyFreeCell();
// The cards lying on `card` in its column, from the one on it upwards.
std::vector<TableCardRef> cardsOn(const TableCard& card);
// The highest row among the columns' top cards, 0 when every column is empty.
int longestColumn();

// Takes `card` (and the run on it) off its place; closestCard becomes the place it came from.
void liftCard(const TableCardRef& card);

// What putting a card down caused.
struct Placement {
    bool wentHome = false;
    bool suitDone = false; // a king went home
    bool gameWon = false;  // the fourth king went home
};
// Puts the lifted card (and its run) onto closestCard; a card going home counts in cardsHome and
// a king in suitsDone.
Placement placeCard(const TableCardRef& card);
