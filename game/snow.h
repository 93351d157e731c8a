#pragma once
// The snow of suit symbols after a win: one emitter "snow" along the top edge whose rate wanders
// by up to `step` every `periodMs`, kept within [minRate, maxRate].

#include "engine/anim/stash.h"
#include "engine/fx/particles.h"

#include <memory>

class Snow {
  public:
    Snow() = default;
    Snow(const Snow&) = delete;
    Snow& operator=(const Snow&) = delete;

    // Makes the emitter at a first rate of (minRate + maxRate) / 2 give or take up to `step`.
    void init(int minRate, int maxRate, int step, int periodMs);
    // Puts the emitter just above the top edge, starts it and starts the rate changes.
    void start();
    // Cancels the rate changes and releases the emitter with its flakes.
    void cleanUp();
    // The emission rate now (0 without snow).
    double rate() const { return rate_; }

  private:
    void changeRate();

    std::shared_ptr<engine::fx::Emitter> emitter_;
    engine::Stash rateTimers_;
    double rate_ = 0;
    int minRate_ = 0, maxRate_ = 0, step_ = 0;
    engine::Millis period_ = 0;
};
