#pragma once
// The moves of one game, each kept as the table and the points as they were before it, so that
// undo takes them back one at a time as far as the deal. Whole tables, not moves to reverse: a
// table is a few hundred bytes, and what comes back is exactly what was there.

#include "game/table_model.h"

#include <optional>
#include <vector>

class MoveHistory {
  public:
    struct Step {
        TableModel before; // nothing lifted, not busy
        int points = 0;
    };

    // The lifted card is about to be put down onto `onto` with the game at `points`: remembers
    // the table as it was before the card was taken up. A card put back where it came from is no
    // move and is not remembered.
    void record(const TableModel& lifted, Pile onto, int points);
    // The last move remembered, forgotten; none when the game is back at its deal.
    std::optional<Step> takeBack();
    void clear() { steps_.clear(); }
    bool empty() const { return steps_.empty(); }

  private:
    std::vector<Step> steps_;
};
