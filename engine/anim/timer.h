#pragma once
// One-shot and repeating timers on the engine clock. A cancelled timer never fires again.

#include "engine/anim/clock.h"

#include <functional>
#include <memory>

namespace engine {

struct TimerRecord;

class Timer {
  public:
    Timer() = default;
    void cancel();
    bool isActive() const;
    explicit operator bool() const { return isActive(); }

  private:
    friend class TimerQueue;
    explicit Timer(std::shared_ptr<TimerRecord> record) : record_(std::move(record)) {}
    std::shared_ptr<TimerRecord> record_;
};

// Runs `action` after `delay` ms, `iterations` times in all, `delay` ms apart (0 = for ever).
Timer performWithDelay(Millis delay, std::function<void()> action, int iterations = 1);
// The same for housekeeping that changes nothing on screen by itself (polling), so its firing
// draws no frame; whatever it does that shows must call Runtime::invalidate.
Timer performQuietly(Millis delay, std::function<void()> action, int iterations = 1);

class TimerQueue {
  public:
    Timer add(Millis delay, std::function<void()> action, int iterations, bool quiet = false);
    // Fires every timer due at or before `at`, in due order. Returns whether any that is not
    // quiet fired.
    bool fireDue(Millis at);
    // The earliest due time, or -1 when nothing is pending.
    Millis nextDue() const;
    void clear();

  private:
    std::vector<std::shared_ptr<TimerRecord>> pending_;
    std::uint64_t nextSequence_ = 0;
};

TimerQueue& timers();

} // namespace engine
