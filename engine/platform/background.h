#pragma once
// Work that would hold up frames runs on a thread of its own, and its result comes back as an
// event on the engine's thread, as network answers do (polled each frame while it is under way).
// The work must touch nothing that the engine's thread uses: it gets its inputs by value and a
// stop flag that asks it to end early. Nothing is shared but the result, handed over once the
// work has finished, so nothing needs a lock.

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace engine {

namespace detail {
struct BackgroundState {
    std::atomic<bool> stop{false};
    std::atomic<bool> finished{false};
    std::function<void()> deliver; // on the engine's thread, once finished
};
// Starts `work` on a thread of its own and polls for its end; `state` outlives both.
void startBackground(std::shared_ptr<BackgroundState> state, std::function<void()> work);
} // namespace detail

class BackgroundJob {
  public:
    BackgroundJob() = default;
    // The result is dropped and the work is asked to stop; a finished job is unaffected.
    void cancel();
    // Whether the result is still to come.
    bool isActive() const;

  private:
    template <class Result>
    friend BackgroundJob runInBackground(std::function<Result(const std::atomic<bool>&)>,
                                         std::function<void(Result)>);
    explicit BackgroundJob(std::shared_ptr<detail::BackgroundState> state)
        : state_(std::move(state)) {}
    std::shared_ptr<detail::BackgroundState> state_;
};

// Runs `work` on a thread of its own; `done` gets its result on the engine's thread, unless the
// job was cancelled first.
template <class Result>
BackgroundJob runInBackground(std::function<Result(const std::atomic<bool>& stop)> work,
                              std::function<void(Result)> done) {
    auto state = std::make_shared<detail::BackgroundState>();
    auto result = std::make_shared<std::optional<Result>>();
    state->deliver = [result, done = std::move(done)] { done(std::move(**result)); };
    detail::startBackground(state, [state = state.get(), result, work = std::move(work)] {
        *result = work(state->stop);
    });
    return BackgroundJob(state);
}

} // namespace engine
