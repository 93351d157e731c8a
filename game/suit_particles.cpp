/*
 * Holds one shared emitter per suit and fires it wherever a card goes home. particleInit fills the
 * array; particleScale and particleEmitter then look the suit up through emitterOf and do nothing
 * when it gives null, as it does before particleInit or after particleCleanUp. The particle's look
 * is built apart in suitParticleType, so that other bursts can use it with their own picture, life
 * and weight.
 */
#include "game/suit_particles.h"

#include <array>
#include <memory>
#include <string>

namespace {

// Index suit - 1: spade, heart, diamond, club.
std::array<std::shared_ptr<engine::fx::Emitter>, 4> emitters;

// 12 a second over 600 ms comes to about seven particles a burst.
constexpr double BURST_RATE = 12; // particles a second
constexpr engine::Millis BURST_MS = 600;
constexpr engine::Millis LIFE_MS = 2000;
constexpr double WEIGHT = 0.15;

// Needs a real suit: None would index the pictures at -1.
engine::fx::ParticleType suitParticle(Suit suit) {
    static const char* const images[] = {"particleSpade.png", "particleHeart.png",
                                         "particleDiamond.png", "particleClub.png"};
    return suitParticleType(std::to_string(suitNumber(suit)),
                            std::string("images/rest/") + images[suitNumber(suit) - 1], LIFE_MS,
                            WEIGHT);
}

engine::fx::Emitter* emitterOf(Suit suit) {
    if (suit == Suit::None) return nullptr;
    return emitters[suitNumber(suit) - 1].get();
}

} // namespace

engine::fx::ParticleType suitParticleType(const std::string& name, const std::string& image,
                                          engine::Millis lifeTime, double weight) {
    engine::fx::ParticleType t;
    t.name = name;
    t.image = image;
    t.imageWidth = t.imageHeight = 256;
    t.lifeTime = lifeTime;
    t.velocityStart = 20;
    t.velocityVariation = 90;
    t.directionVariation = 50;
    t.weight = weight;
    // Particles start unseen and tiny, and the fade-in and scale-in speeds bring them out.
    t.alphaStart = 0;
    t.alphaVariation = 0.25;
    t.fadeInSpeed = 3;
    t.fadeOutSpeed = -1.5;
    t.fadeOutDelay = 700;
    t.scaleStart = 0.01;
    t.scaleVariation = 0.25;
    t.scaleInSpeed = 0.25;
    t.rotationVariation = 360;
    t.rotationChange = 45;
    t.killOutsideScreen = true;
    t.useEmitterRotation = false;
    return t;
}

void particleInit() {
    particleCleanUp();
    for (Suit suit : {Suit::Spade, Suit::Heart, Suit::Diamond, Suit::Club}) {
        auto emitter = engine::fx::createEmitter(std::to_string(suitNumber(suit)));
        emitter->attach(suitParticle(suit), BURST_RATE, BURST_MS);
        emitters[suitNumber(suit) - 1] = emitter;
    }
}

void particleScale(Suit suit, double scale) {
    if (auto* emitter = emitterOf(suit)) emitter->scale = scale;
}

void particleEmitter(double x, double y, Suit suit) {
    auto* emitter = emitterOf(suit);
    if (!emitter) return;
    // The emitter is moved before it starts, so the burst begins at the new place.
    emitter->x = x;
    emitter->y = y;
    emitter->start();
}

void particleCleanUp() {
    for (auto& emitter : emitters) {
        engine::fx::cleanUp(emitter);
        emitter.reset();
    }
}
