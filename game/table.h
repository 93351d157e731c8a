#pragma once
// The table's state: the columns' top cards and the places that are not cards (free cells, home
// cells, empty-column markers). Rebuilt on every entry into the game screen.

#include "game/table_card.h"

#include "engine/display/display.h"

#include "engine/anim/stash.h"

#include <array>
#include <memory>
#include <vector>

enum class PlaceKind { None = 0, FreeCell = 1, HomeCell = 2, ColumnSlot = 3 };

// A place a card can be put on that is not a card.
struct Place {
    PlaceKind id = PlaceKind::None;
    int idx = 0;            // its number
    TableCardRef card;      // the card held (cells)
    Suit suit = Suit::None; // fixed suit (home cells)
    std::shared_ptr<engine::Image> image;
};

struct TableState {
    // An empty table: no cards, its places numbered and the home cells given their suits.
    TableState();

    std::shared_ptr<engine::Group> group;  // the table group, origin at the screen centre
    std::array<TableCardRef, 9> columnTop; // 1..8
    std::array<Place, 5> freeCells;        // 1..4
    std::array<Place, 5> homeCells;        // 1..4
    std::array<Place, 9> columnSlots;      // 1..8
    std::shared_ptr<engine::Image> deck;
    std::shared_ptr<engine::Image> shadow; // the one shadow a lifted card casts; hidden otherwise
    std::vector<TableCardRef> run;         // the cards carried on the lifted card, upwards
    engine::Stash moves;                   // moves of cards on the table, stopped with it
    int cardsHome = 0;
    int suitsDone = 0;
};

extern TableState table;

// Home cell suits: 1 hearts, 2 clubs, 3 diamonds, 4 spades.
Suit homeCellSuit(int cell);
// The home cell of a suit: spade 4, heart 1, diamond 3, club 2.
int homeCellOf(Suit suit);

// Builds the table group in `parent`: the cells, the home cells, the (hidden) empty-column
// markers, the deck and the hidden shadow, at the layout's positions; sets cardSettings.Y to row
// 1's y. Into the game's table, or a screen's own.
void buildTable(engine::Group& parent, int backPicture, TableState& into = table);
// Keeps a move of a table card so that clearing the table stops it.
void keepTableTween(engine::Tween tween);
// Forgets the table's state and stops its moves (its display objects go with their parent).
void clearTable();
