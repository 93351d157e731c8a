#pragma once
// Touches on the dealt table at the places the layout and the camera give the cards, for any test
// that plays cards by hand: drags, taps, waiting for the moves to end, and one solver move made
// the way a player would make it. A fixture derives from it and says which game it plays.

#include "app/globals.h"
#include "game/play_session.h"
#include "game/rules.h"
#include "solver.h"

#include "engine/runtime.h"

#include <gtest/gtest.h>

#include <string>

class TableTouches {
  public:
    virtual ~TableTouches() = default;

    // The game the touches go to.
    virtual PlaySession& play() = 0;
    TableState& table() { return play().table; }
    TableCamera& camera() { return *play().camera; }

    // Screen position of a table point, through the camera.
    engine::Point screenOf(engine::Point p) { return table().group->worldMatrix().apply(p); }
    // A point on the visible top strip of the card (the part no card above it covers).
    static engine::Point grabOffset() { return {0, -cardSettings.height / 2 + 8}; }

    static void touch(engine::TouchPhase phase, engine::Point screen) {
        engine::runtime().touch(phase, screen.x, screen.y);
    }

    // Drags the card so that its centre ends at `to` (table coordinates), then lets go.
    void drag(const TableCardRef& c, engine::Point to) {
        engine::Point g = grabOffset();
        touch(engine::TouchPhase::Began, screenOf({c->x + g.x, c->y + g.y}));
        touch(engine::TouchPhase::Moved, screenOf({to.x + g.x, to.y + g.y}));
        touch(engine::TouchPhase::Ended, screenOf({to.x + g.x, to.y + g.y}));
    }
    void tap(const TableCardRef& c) {
        engine::Point g = grabOffset();
        engine::Point p = screenOf({c->x + g.x, c->y + g.y});
        engine::runtime().tap(p.x, p.y);
    }
    // Lets every move, flight and camera move end.
    void settle() {
        for (int i = 0; i < 100 && (table().model.busy || camera().isMoving || camera().blocking);
             ++i)
            engine::runtime().advance(100);
        engine::runtime().advance(900);
    }

    // Where a card lies, as the model says: its pile and row.
    Spot spotOf(const TableCardRef& c) { return table().model.spots[c->cardIndex]; }
    // The pile as a player reads it: "s3" column 3, "f1" free cell 1, "h2" home cell 2.
    std::string pileName(const TableCardRef& c) {
        Pile pile = spotOf(c).pile;
        const char* area = pile.area == Area::Column     ? "s"
                           : pile.area == Area::FreeCell ? "f"
                           : pile.area == Area::HomeCell ? "h"
                                                         : "";
        // Appended, not area + text: GCC 12 warns falsely of overlapping copies (-Wrestrict).
        return std::string(area).append(std::to_string(pile.idx));
    }
    // The card `c` lies on in its column.
    TableCardRef below(const TableCardRef& c) {
        return table().cardOf(cardBelow(table().model, c->cardIndex));
    }

    static engine::Point at(const Place& place) { return {place.image->x, place.image->y}; }
    static engine::Point at(const TableCardRef& c) { return {c->x, c->y}; }

    // Makes one solver move the way a player would: home and free-cell moves by a tap where the tap
    // rule picks the same place, everything else by a drag onto the destination.
    void playMove(const solver::Move& move) {
        using solver::Kind;
        bool fromCell = move.kind == Kind::FreeToHome || move.kind == Kind::FreeToColumn;
        TableCardRef moving = fromCell ? table().cardIn(table().freeCells[move.from + 1])
                                       : table().topCard(move.from + 1);
        ASSERT_TRUE(moving);
        switch (move.kind) {
        case Kind::ColumnToHome:
        case Kind::FreeToHome:
            tap(moving);
            break;
        case Kind::ColumnToFree:
            if (firstHomeFor(table().model, moving->cardIndex) == 0 &&
                firstEmptyFreeCell(table().model) == move.to + 1)
                tap(moving);
            else
                drag(moving, at(table().freeCells[move.to + 1]));
            break;
        case Kind::FreeToColumn:
        case Kind::ColumnToColumn: {
            auto top = table().topCard(move.to + 1);
            drag(moving, top ? at(top) : at(table().columnSlots[move.to + 1]));
            break;
        }
        }
        settle();
        expectLandedAsMoved(move, moving);
    }

    // The card a solver move carried lies where the move puts it.
    void expectLandedAsMoved(const solver::Move& move, const TableCardRef& moving) {
        using solver::Kind;
        if (move.kind == Kind::FreeToColumn || move.kind == Kind::ColumnToColumn)
            EXPECT_EQ(table().topCard(move.to + 1), moving);
        else if (move.kind == Kind::ColumnToFree)
            EXPECT_EQ(pileName(moving), std::to_string(move.to + 1).insert(0, 1, 'f'));
        else
            EXPECT_EQ(pileName(moving)[0], 'h');
    }
};
