/*
 * Lets suit symbols fall from the top edge at a rate that changes at random. init makes the
 * emitter, start sets it going along with the timer that calls changeRate, and cleanUp undoes
 * both. init has to come first, since start does nothing without an emitter.
 */
#include "game/snow.h"

#include "app/globals.h"

#include "engine/platform/random.h"

#include <algorithm>

namespace {

constexpr engine::Millis EMIT_MS = 99999;
// Just above the top edge, so the flakes fall in from outside.
constexpr double START_Y = -32;

engine::fx::ParticleType flake() {
    engine::fx::ParticleType t;
    t.name = "snow";
    t.image = "images/rest/suits.png";
    t.imageWidth = t.imageHeight = 128;
    // With no starting velocity, the fall comes from `weight` alone.
    t.velocityStart = 0;
    t.velocityVariation = 0;
    t.directionVariation = 25;
    t.alphaStart = 0.9;
    t.alphaVariation = 0.1;
    t.fadeInSpeed = 1;
    t.fadeOutSpeed = 0;
    t.scaleStart = 0.5;
    t.scaleVariation = 0.5;
    t.scaleInSpeed = 0.25;
    t.weight = 0.1;
    t.rotationVariation = 360;
    t.rotationChange = 20;
    t.lifeTime = 15000;
    // Flakes are born above the screen, so being outside must not end them.
    t.killOutsideScreen = false;
    t.shape = engine::fx::EmissionShape::Line;
    t.shapeRadius = Global.screenWidth;
    return t;
}

} // namespace

// With a range of 5 to 10 and a step of 4, a rate of 9 may draw +4 and is held at 10.
void Snow::changeRate() {
    rate_ =
        std::clamp(rate_ + engine::randomInt(-step_, step_), double(minRate_), double(maxRate_));
    if (emitter_) emitter_->setRate(rate_);
}

void Snow::init(int minRate, int maxRate, int step, int periodMs) {
    // Comes first because it also sets rate_ back to 0.
    cleanUp();
    minRate_ = minRate, maxRate_ = maxRate, step_ = step, period_ = periodMs;
    // Not clamped yet: the first change brings it into range.
    rate_ = (minRate + maxRate) / 2.0 + engine::randomInt(-step, step);
    emitter_ = engine::fx::createEmitter("snow");
    emitter_->attach(flake(), rate_, EMIT_MS);
}

void Snow::start() {
    if (!emitter_) return;
    emitter_->x = 0;
    emitter_->y = START_Y;
    emitter_->start();
    if (period_ > 0)
        rateTimers_.keep(engine::performWithDelay(
            period_, [this] { changeRate(); }, 0));
}

void Snow::cleanUp() {
    rateTimers_.cancelAll();
    if (emitter_) engine::fx::cleanUp(emitter_);
    emitter_.reset();
    rate_ = 0;
}
