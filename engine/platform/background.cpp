#include "engine/platform/background.h"

#include "engine/anim/clock.h"
#include "engine/anim/timer.h"
#include "engine/platform/guard.h"
#include "engine/runtime.h"

#include <chrono>
#include <thread>

namespace engine {

namespace {

constexpr Millis POLL_MS = 16;

// On the virtual clock nothing else paces the loop: each look waits up to a frame in real time
// for the work, so virtual time runs no faster than the work can finish, as for network answers.
bool finishedWithinAFrame(const detail::BackgroundState& state) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(POLL_MS);
    while (!state.finished.load(std::memory_order_acquire)) {
        if (!isVirtualClock() || std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// One look each frame: the result is delivered once the work has finished; a cancelled job is
// looked at no more. Each look is a one-shot that books the next, so nothing holds the job but
// the look to come and the thread.
void poll(const std::shared_ptr<detail::BackgroundState>& state) {
    if (state->stop.load()) return;
    if (!finishedWithinAFrame(*state)) {
        performQuietly(POLL_MS, [state] { poll(state); });
        return;
    }
    auto deliver = std::move(state->deliver);
    state->deliver = nullptr;
    if (deliver) guarded("background result", deliver);
    runtime().invalidate(); // a result is what the screen shows next
}

} // namespace

namespace detail {

void startBackground(std::shared_ptr<BackgroundState> state, std::function<void()> work) {
    // The thread holds the state, so a job cancelled while it runs harms nothing; it is never
    // joined, as the engine's thread must not wait for it.
    std::thread([state, work = std::move(work)] {
        work();
        state->finished.store(true, std::memory_order_release);
    }).detach();
    performQuietly(POLL_MS, [state] { poll(state); });
}

} // namespace detail

void BackgroundJob::cancel() {
    if (!state_) return;
    state_->stop.store(true);
    state_->deliver = nullptr;
}

bool BackgroundJob::isActive() const {
    return state_ && state_->deliver && !state_->stop.load();
}

} // namespace engine
