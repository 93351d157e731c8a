#pragma once
// Play by keys: a focus frame over the piles (the free cells and home cells in the top row, the
// eight columns below), moved by the arrows and walked by Tab; Enter or Space picks up the run
// under the focus and puts it down on the focused pile; H sends the focused card where a tap
// would. On a column the frame covers the run a pick-up takes, the longest movable one; Up and
// Down grow and shrink it before it is picked up. A touch hides the focus until the next key.

#include "game/card_input.h"
#include "game/play_hooks.h"
#include "game/table.h"

#include "engine/backend/backend.h"
#include "engine/display/display.h"

#include <memory>

// The frame's colour: the kit's gold for what the keys are on.
inline constexpr engine::Color FOCUS_COLOUR{1, 0.82, 0.25, 1};

class KeyPlay {
  public:
    KeyPlay(TableState& table, CardInput& input, const PlayHooks& hooks);

    // Answers whether the key was play's.
    bool onKey(const engine::KeyEvent& event);
    // A touch was made: the focus and a held run are let go.
    void hide();
    // The table changed under the focus: the frames follow it.
    void refresh();

    // The focused pile, none while hidden.
    Pile focus() const { return shown_ ? focus_ : Pile{}; }
    // How many cards of the focused column the frame covers.
    int span() const { return span_; }
    // The card picked up by keys (with the run on it), 0 when none is held.
    int held() const { return held_; }

  private:
    void show();
    void moveAlong(int step);
    void moveAcross(bool down);
    void walk(int step);
    void focusOn(Pile pile);
    // The longest run the focused column offers, and the longest of it that may move now.
    int longestRun() const;
    int movableRun() const;
    // The card the frame's run starts at, 0 when the focused pile offers none.
    int cardUnderFocus() const;
    void pickUpOrPutDown();
    void putDown();
    void sendHome();
    void place(engine::Rect& frame, Pile pile, int cards) const;

    TableState& table_;
    CardInput& input_;
    const PlayHooks& hooks_;
    std::shared_ptr<engine::Rect> frame_, heldFrame_;
    Pile focus_{Area::Column, 1};
    int span_ = 1;
    int held_ = 0;
    bool shown_ = false;
};
