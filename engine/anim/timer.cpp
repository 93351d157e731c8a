/*
 * Keeps pending timers in an unsorted list and fires them by searching for the earliest one. The
 * queue and the Timer handles share each record, so cancelling only sets a flag, and fireDue drops
 * flagged records on its next pass.
 */
#include "engine/anim/timer.h"

#include "engine/platform/guard.h"

#include <algorithm>
#include <vector>

namespace engine {

struct TimerRecord {
    Millis due = 0;
    Millis delay = 0;
    int remaining = 1; // 0 = for ever
    bool cancelled = false;
    bool quiet = false;
    std::uint64_t sequence = 0;
    std::function<void()> action;
};

void Timer::cancel() {
    if (record_) record_->cancelled = true;
}

bool Timer::isActive() const {
    return record_ && !record_->cancelled;
}

Timer performWithDelay(Millis delay, std::function<void()> action, int iterations) {
    return timers().add(delay, std::move(action), iterations);
}

Timer performQuietly(Millis delay, std::function<void()> action, int iterations) {
    return timers().add(delay, std::move(action), iterations, true);
}

Timer TimerQueue::add(Millis delay, std::function<void()> action, int iterations, bool quiet) {
    auto record = std::make_shared<TimerRecord>();
    record->quiet = quiet;
    record->delay = std::max<Millis>(delay, 0);
    record->due = now() + record->delay;
    // A negative count becomes 0 and so repeats for ever.
    record->remaining = std::max(iterations, 0);
    record->sequence = nextSequence_++;
    record->action = std::move(action);
    pending_.push_back(record);
    return Timer(record);
}

bool TimerQueue::fireDue(Millis at) {
    bool fired = false;
    for (;;) {
        // Cleaned and searched afresh on each pass, because the last action may have cancelled or
        // added timers.
        std::erase_if(pending_, [](const auto& r) { return r->cancelled; });
        auto earliest = std::min_element(pending_.begin(), pending_.end(), [](auto& a, auto& b) {
            return a->due != b->due ? a->due < b->due : a->sequence < b->sequence;
        });
        if (earliest == pending_.end() || (*earliest)->due > at) return fired;
        // A copy of the pointer, so the record outlives its action even if that clears the queue.
        auto record = *earliest;
        if (record->remaining == 1) {
            record->cancelled = true; // a one-shot is spent before it runs
        } else {
            if (record->remaining > 1) --record->remaining;
            // Counts from the old due time, not from `at`, so a late call catches up: delay 10,
            // first due at 10, fireDue(35) fires for 10, 20 and 30 and leaves 40. The minimum of 1
            // lets a repeating timer without delay get past `at`; otherwise this loop would not
            // end.
            record->due += std::max<Millis>(record->delay, 1);
            // A fresh number puts the repeat behind timers already waiting for the same
            // millisecond.
            record->sequence = nextSequence_++;
        }
        guarded("timer", record->action);
        fired = fired || !record->quiet;
    }
}

Millis TimerQueue::nextDue() const {
    Millis due = -1;
    for (const auto& r : pending_)
        if (!r->cancelled && (due < 0 || r->due < due)) due = r->due;
    return due;
}

void TimerQueue::clear() {
    pending_.clear();
}

TimerQueue& timers() {
    static TimerQueue queue;
    return queue;
}

} // namespace engine
