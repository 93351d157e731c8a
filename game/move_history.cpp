#include "game/move_history.h"

#include "game/rules.h"

void MoveHistory::record(const TableModel& lifted, Pile onto, int points) {
    if (lifted.lifted.cards.empty() || !onto || onto == lifted.lifted.from.pile) return;
    Step step{.before = lifted, .points = points};
    placeCard(step.before, {});
    step.before.busy = false;
    steps_.push_back(std::move(step));
}

std::optional<MoveHistory::Step> MoveHistory::takeBack() {
    if (steps_.empty()) return std::nullopt;
    Step last = std::move(steps_.back());
    steps_.pop_back();
    return last;
}
