#pragma once
// The table on the screen: its model, the display cards that follow it, and the places that are
// not cards (free cells, home cells, empty-column markers). One game's: its play session holds
// it.

#include "game/table_card.h"
#include "game/table_model.h"

#include "engine/anim/stash.h"
#include "engine/display/display.h"

#include <array>
#include <memory>

enum class PlaceKind { None = 0, FreeCell = 1, HomeCell = 2, ColumnSlot = 3 };

// The picture of a place a card can be put on that is not a card.
struct Place {
    PlaceKind id = PlaceKind::None;
    int idx = 0; // its number
    std::shared_ptr<engine::Image> image;
};

struct TableState {
    // An empty table: no cards, its places numbered.
    TableState();

    TableModel model;
    std::shared_ptr<engine::Group> group; // the table group, origin at the screen centre
    std::array<TableCardRef, 53> cards;   // 1..52: the display card of each deck index, once dealt
    std::array<Place, 5> freeCells;       // 1..4
    std::array<Place, 5> homeCells;       // 1..4
    std::array<Place, 9> columnSlots;     // 1..8
    std::shared_ptr<engine::Image> deck;
    std::shared_ptr<engine::Image> shadow; // the one shadow a lifted card casts; hidden otherwise
    engine::Stash moves;                   // moves of cards on the table, stopped with it

    // The display card of a deck index (0: none).
    TableCardRef cardOf(int index) const { return index ? cards[index] : nullptr; }
    TableCardRef topCard(int column) const;
    // The card a cell holds (a home cell: its pile's top card).
    TableCardRef cardIn(const Place& cell) const;
    // The picture of a pile: its cell, or a column's empty-column marker.
    Place* placeOf(Pile pile);
};

// Builds the table group in `parent` into `into`: the cells, the home cells, the (hidden)
// empty-column markers, the deck and the hidden shadow, at the layout's positions; sets
// cardSettings.Y to row 1's y.
void buildTable(engine::Group& parent, int backPicture, TableState& into);
