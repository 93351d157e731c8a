#pragma once
// Touches on the dealt table at the places the layout and the camera give the cards, for any test
// that plays cards by hand: drags, taps, waiting for the moves to end, and one solver move made
// the way a player would make it.

#include "app/globals.h"
#include "game/camera.h"
#include "game/card_input.h"
#include "game/rules.h"
#include "game/table.h"
#include "solver.h"

#include "engine/runtime.h"

#include <gtest/gtest.h>

#include <string>

// Screen position of a table point, through the camera.
inline engine::Point screenOf(engine::Point p) {
    return table.group->worldMatrix().apply(p);
}
// A point on the visible top strip of the card (the part no card above it covers).
inline engine::Point grabOffset() {
    return {0, -cardSettings.height / 2 + 8};
}

inline void touch(engine::TouchPhase phase, engine::Point screen) {
    engine::runtime().touch(phase, screen.x, screen.y);
}

// Drags the card so that its centre ends at `to` (table coordinates), then lets go.
inline void drag(const TableCardRef& c, engine::Point to) {
    engine::Point g = grabOffset();
    touch(engine::TouchPhase::Began, screenOf({c->x + g.x, c->y + g.y}));
    touch(engine::TouchPhase::Moved, screenOf({to.x + g.x, to.y + g.y}));
    touch(engine::TouchPhase::Ended, screenOf({to.x + g.x, to.y + g.y}));
}
inline void tap(const TableCardRef& c) {
    engine::Point g = grabOffset();
    engine::Point p = screenOf({c->x + g.x, c->y + g.y});
    engine::runtime().tap(p.x, p.y);
}
// Lets every move, flight and camera move end.
inline void settle() {
    for (int i = 0; i < 100 && (busy || (camera && (camera->isMoving || camera->blocking))); ++i)
        engine::runtime().advance(100);
    engine::runtime().advance(900);
}

inline engine::Point at(const Place& place) {
    return {place.image->x, place.image->y};
}
inline engine::Point at(const TableCardRef& c) {
    return {c->x, c->y};
}

// Makes one solver move the way a player would: home and free-cell moves by a tap where the tap
// rule picks the same place, everything else by a drag onto the destination.
inline void playMove(const solver::Move& move) {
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
