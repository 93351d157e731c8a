#include "screens/menu_particles.h"

#include <string>

std::shared_ptr<engine::fx::Emitter> EmitterSpade, EmitterHeart, EmitterDiamond, EmitterClub;

namespace {

constexpr double RATE = 20; // particles a second
constexpr engine::Millis DURATION_MS = 800;

engine::fx::ParticleType suitType(const std::string& suit) {
    engine::fx::ParticleType t;
    t.name = suit;
    t.image = "images/rest/particle" + suit + "2.png";
    t.imageWidth = t.imageHeight = 256;
    t.lifeTime = 3000;
    t.velocityStart = 20;
    t.velocityVariation = 90;
    t.directionVariation = 50;
    t.alphaStart = 0;
    t.alphaVariation = 0.25;
    t.fadeInSpeed = 3;
    t.fadeOutSpeed = -1.5;
    t.fadeOutDelay = 700;
    t.scaleStart = 0.01;
    t.scaleVariation = 0.25;
    t.scaleInSpeed = 0.25;
    t.weight = 0.3;
    t.rotationVariation = 360;
    t.rotationChange = 45;
    t.shape = engine::fx::EmissionShape::Point;
    t.killOutsideScreen = true;
    t.useEmitterRotation = false;
    return t;
}

std::shared_ptr<engine::fx::Emitter> makeEmitter(int kind, const std::string& suit) {
    auto emitter = engine::fx::createEmitter(std::to_string(kind));
    emitter->attach(suitType(suit), RATE, DURATION_MS);
    return emitter;
}

} // namespace

void particleInit2() {
    EmitterSpade = makeEmitter(1, "Spade");
    EmitterHeart = makeEmitter(2, "Heart");
    EmitterDiamond = makeEmitter(3, "Diamond");
    EmitterClub = makeEmitter(4, "Club");
}

void particleEmitter2(double x, double y, int kind) {
    engine::fx::Emitter* emitters[] = {EmitterSpade.get(), EmitterHeart.get(), EmitterDiamond.get(),
                                       EmitterClub.get()};
    if (kind < 1 || kind > 4 || !emitters[kind - 1]) return;
    auto* emitter = emitters[kind - 1];
    emitter->x = x;
    emitter->y = y;
    emitter->start();
}

void particleCleanUp2() {
    EmitterSpade.reset();
    EmitterHeart.reset();
    EmitterDiamond.reset();
    EmitterClub.reset();
    engine::fx::cleanUpAll();
}
