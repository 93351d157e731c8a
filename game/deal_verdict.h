#pragma once
// The verdict the game shows on a deal. The judging touches nothing shared, so it runs on a
// thread of its own; `DealVerdict` hands its result to the engine's thread.

#include "game/deal_judge.h"

#include "engine/platform/background.h"

#include <atomic>
#include <functional>
#include <string>

// What the side menu says: "WINNABLE", "NOT WINNABLE", "NOT DECIDED"; empty while unknown.
std::string verdictCaption(Verdict verdict);

// The judge a verdict calls, on its own thread: the solver unless a test stands in for it.
using DealJudge =
    std::function<Judgement(const protocol::Deck& deck, const std::atomic<bool>& stop)>;
void setDealJudge(DealJudge judge); // empty: the solver again

// The verdict on one deal, judged in the background from the moment it is asked for.
class DealVerdict {
  public:
    DealVerdict() = default;
    DealVerdict(const DealVerdict&) = delete;
    DealVerdict& operator=(const DealVerdict&) = delete;
    ~DealVerdict() { stop(); }

    // Judges `deck` (forgetting any earlier deal); `known` runs on the engine's thread with it.
    void judge(const protocol::Deck& deck, std::function<void(Verdict)> known = {});
    // A verdict already known, as for a deal judged ahead.
    void settle(Verdict verdict) {
        stop();
        verdict_ = verdict;
    }
    void stop() { job_.cancel(); }
    Verdict verdict() const { return verdict_; }

  private:
    Verdict verdict_ = Verdict::Unknown;
    engine::BackgroundJob job_;
};
