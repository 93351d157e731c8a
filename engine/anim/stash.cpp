/*
 * Collects handles to running tweens and timers so they can be cancelled together. A handle shares
 * its record with the copy given back to the caller, so cancelling either one stops both.
 */
#include "engine/anim/stash.h"

#include <algorithm>
#include <utility>

namespace engine {

Stash& Stash::operator=(Stash&& other) noexcept {
    if (this == &other) return *this;
    // Dropping a handle stops nothing, since the runner or queue holds the record too; the old
    // ones must be cancelled before they are replaced.
    cancelAll();
    tweens_ = std::exchange(other.tweens_, {});
    timers_ = std::exchange(other.timers_, {});
    return *this;
}

Tween Stash::keep(Tween tween) {
    prune();
    tweens_.push_back(tween);
    return tween;
}

Timer Stash::keep(Timer timer) {
    prune();
    timers_.push_back(timer);
    return timer;
}

void Stash::cancelAll() {
    for (auto& tween : tweens_)
        tween.cancel();
    for (auto& timer : timers_)
        timer.cancel();
    tweens_.clear();
    timers_.clear();
}

std::size_t Stash::running() const {
    auto active = [](const auto& kept) { return kept.isActive(); };
    return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), active) +
                                    std::count_if(timers_.begin(), timers_.end(), active));
}

void Stash::prune() {
    std::erase_if(tweens_, [](const Tween& t) { return !t.isActive(); });
    std::erase_if(timers_, [](const Timer& t) { return !t.isActive(); });
}

} // namespace engine
