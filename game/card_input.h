#pragma once
// Touches on the cards turned into moves: a card (with the run on it) is dragged and dropped on the
// nearest legal target, or tapped, which sends it home if it may go there, else to a free cell. A
// touch that begins while a card is moving is remembered and carried out as a tap when the move
// ends.

#include "game/rules.h"
#include "game/table.h"

#include "engine/anim/clock.h"
#include "engine/display/display.h"

#include <optional>

// The current drop target of the card being moved.
extern Pile closestCard;
// The place a run too long for the capacity came from: its only drop target.
extern Pile forcedReturn;

// A touch that began on a card while input was busy.
struct QueuedTouch {
    TableCardRef card;
    engine::Millis start = 0;
    std::optional<engine::Millis> end;
};
extern QueuedTouch cardTouched;

// Below these a touch is a tap: its duration, its travel on the screen, its run length.
constexpr engine::Millis TAP_TIME = 800;
constexpr double TAP_TRAVEL = 36;
constexpr int TAP_RUN = 2;

// Fresh input for a new game: busy until the deal is done, nothing queued.
void startCardInput();
// The deal is done: cards may be picked up.
void unlockCardInput();
// Stops the lift and drop moves and forgets the touch in progress.
void stopCardInput();
// Gives the card's face image the touch handler.
void attachCardTouch(const TableCardRef& card);

// The touch handler of a card's face image; always consumes the event.
bool onCardTouch(const TableCardRef& card, engine::TouchEvent& event);
// The pick-up of a queued tap (single cards only); false when it is refused.
bool onCardTouchBegan(const TableCardRef& card);
// The destination of a tap: home, a free cell, or where the card lies.
void onCardTouchEnd(const TableCardRef& card);
// The nearest legal target for the dragged card.
Pile findDropTarget(const TableCard& moving);
// Puts the moved card down on closestCard and tells the others, in this order: scoring, the
// effects and sounds (the celebration at the fourth king), the camera, the screen around the
// table, and input, which settles and carries out a queued tap.
void commitMove(const TableCardRef& card);
// Tints a target (and the card a cell holds) as the current one, or clears that tint.
void tintTarget(Pile target, bool on);
// Carries out the queued tap, if any (at the end of every placement).
void carryOutQueuedTap();
