#include "game/snow.h"

#include "app/globals.h"

#include "engine/anim/stash.h"
#include "engine/fx/particles.h"
#include "engine/platform/random.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace snow {
namespace {

struct Snowfall {
    std::shared_ptr<engine::fx::Emitter> emitter;
    engine::Stash rateTimers;
    double rate = 0;
    int minRate = 0, maxRate = 0, step = 0;
    engine::Millis period = 0;
};

Snowfall snowfall;

constexpr engine::Millis EMIT_MS = 99999;
// Just above the top edge, so the flakes fall in from outside.
constexpr double START_Y = -32;

engine::fx::ParticleType flake() {
    engine::fx::ParticleType t;
    t.name = "snow";
    t.image = "images/rest/suits.png";
    t.imageWidth = t.imageHeight = 128;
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
    t.killOutsideScreen = false;
    t.shape = engine::fx::EmissionShape::Line;
    t.shapeRadius = Global.screenWidth;
    return t;
}

void changeRate() {
    auto& s = snowfall;
    s.rate = std::clamp(s.rate + engine::randomInt(-s.step, s.step), double(s.minRate),
                        double(s.maxRate));
    if (s.emitter) s.emitter->setRate(s.rate);
}

} // namespace

void init(int minRate, int maxRate, int step, int periodMs) {
    cleanUp();
    auto& s = snowfall;
    s.minRate = minRate, s.maxRate = maxRate, s.step = step, s.period = periodMs;
    // Not clamped yet: the first change brings it into range.
    s.rate = (minRate + maxRate) / 2.0 + engine::randomInt(-step, step);
    s.emitter = engine::fx::createEmitter("snow");
    s.emitter->attach(flake(), s.rate, EMIT_MS);
}

void start() {
    auto& s = snowfall;
    if (!s.emitter) return;
    s.emitter->x = 0;
    s.emitter->y = START_Y;
    s.emitter->start();
    if (s.period > 0) s.rateTimers.keep(engine::performWithDelay(s.period, changeRate, 0));
}

void cleanUp() {
    auto& s = snowfall;
    s.rateTimers.cancelAll();
    engine::fx::cleanUp(s.emitter);
    s.emitter.reset();
    s.rate = 0;
}

double rate() {
    return snowfall.rate;
}

} // namespace snow
