#pragma once
// Touches on the cards turned into moves: a card (with the run on it) is dragged and dropped on the
// nearest legal target, or tapped, which sends it home if it may go there, else to a free cell. A
// touch that begins while a card is moving is remembered and carried out when the move ends: as a
// tap when it has ended, as a drag from then on while it is still held. One game's input: its play
// session owns it and commits the moves it makes.

#include "game/camera.h"
#include "game/deal.h"
#include "game/play_hooks.h"
#include "game/rules.h"
#include "game/table.h"

#include "engine/anim/clock.h"
#include "engine/anim/tween.h"
#include "engine/display/display.h"

#include <functional>
#include <optional>

// The current drop target of the card being moved.
extern Pile closestCard;

// A touch that began on a card while input was busy.
struct QueuedTouch {
    TableCardRef card;
    engine::Millis start = 0;
    std::optional<engine::Millis> end;
};

// Below these a touch is a tap: its duration, its travel on the screen, its run length.
constexpr engine::Millis TAP_TIME = 800;
constexpr double TAP_TRAVEL = 36;
constexpr int TAP_RUN = 2;

class CardInput {
  public:
    // Input on `table`, held still while `camera` blocks; `commit` puts a card that reached its
    // target down on closestCard (and tells the others); `hooks` says what the first touch of
    // the game sets off.
    CardInput(TableState& table, const TableCamera& camera, const PlayHooks& hooks,
              const Deal& deal, std::function<void(const TableCardRef&)> commit);
    ~CardInput() { stop(); }
    CardInput(const CardInput&) = delete;
    CardInput& operator=(const CardInput&) = delete;

    // Fresh input for a new game: busy until the deal is done, nothing queued.
    void start();
    // The deal is done: cards may be picked up.
    void unlock();
    // Stops the lift and drop moves and forgets the touch in progress.
    void stop();
    // Gives the card's face image the touch handler.
    void attach(const TableCardRef& card);

    // The touch handler of a card's face image; always consumes the event.
    bool onCardTouch(const TableCardRef& card, engine::TouchEvent& event);
    // The pick-up of a queued tap (single cards only); false when it is refused.
    bool onCardTouchBegan(const TableCardRef& card);
    // The destination of a tap: home, a free cell, or where the card lies.
    void onCardTouchEnd(const TableCardRef& card);
    // The nearest legal target for the dragged card.
    Pile findDropTarget(const TableCard& moving) const;

    // A move chosen by keys: the card (with the run on it) flies onto `target`, which the caller
    // found legal, and is committed there; false while input is busy.
    bool sendByKeys(const TableCardRef& card, Pile target);
    // A tap made by keys: the single card goes where a tap sends it; false when it may not.
    bool tapByKeys(const TableCardRef& card);
    // Told at every touch on a card, before it is handled.
    void setTouchListener(std::function<void()> touched) { touched_ = std::move(touched); }

    // The first part of a commit: the card (with the run it carries) goes onto closestCard.
    Placement putDown(const TableCardRef& card);
    // The last part of a commit: input is free again and a queued tap is carried out.
    void settle();

    // A touch waiting for the card in flight, if any.
    const QueuedTouch& queued() const { return cardTouched_; }

  private:
    // The touch that lifted a card and drags it.
    struct Drag {
        TableCardRef card;
        int run = 0;
        engine::Millis start = 0;
        double homeX = 0, homeY = 0;
        double shadowY = 0;
        engine::Tween scale, shadow;
    };

    void pickUp(const TableCardRef& card, bool highlight);
    void castShadow(const TableCardRef& card, int run);
    void dropShadow();
    void began(const TableCardRef& card);
    void moved(const engine::TouchEvent& event);
    void ended(const engine::TouchEvent& event);
    void carryOutQueuedTap();
    void firstTouch();

    TableState& table_;
    const TableCamera& camera_;
    const PlayHooks& hooks_;
    const Deal& deal_; // its precision places a dropped card
    std::function<void(const TableCardRef&)> commit_;
    Drag drag_;
    // The place a run too long for the capacity came from: its only drop target.
    Pile forcedReturn_;
    QueuedTouch cardTouched_;
    bool touchedYet_ = false;
    std::function<void()> touched_;
};
