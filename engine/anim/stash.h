#pragma once
// The tweens and timers that one screen or one game keeps, so that leaving it stops them all in
// one call. Finished ones are dropped as new ones come in, so a long game keeps only what may
// still run.

#include "engine/anim/timer.h"
#include "engine/anim/tween.h"

#include <cstddef>
#include <vector>

namespace engine {

class Stash {
  public:
    Stash() = default;
    Stash(const Stash&) = delete;
    Stash& operator=(const Stash&) = delete;
    Stash(Stash&&) noexcept = default;
    // What this stash kept stops; it takes over what the other kept.
    Stash& operator=(Stash&& other) noexcept;
    // The owner is gone: what it kept stops.
    ~Stash() { cancelAll(); }

    // Keeps the tween or timer and hands it back.
    Tween keep(Tween tween);
    Timer keep(Timer timer);
    // Stops everything kept; the stash can keep again afterwards.
    void cancelAll();
    // How many kept tweens and timers may still run.
    std::size_t running() const;

  private:
    void prune();

    std::vector<Tween> tweens_;
    std::vector<Timer> timers_;
};

} // namespace engine
