/*
 * Keeps one emitter per card suit and fires a short burst from the one asked for. particleInit2
 * has to run before a burst can show, because particleEmitter2 ignores a suit whose emitter is not
 * there; after particleCleanUp2 the pointers are null and bursts are ignored again.
 */
#include "screens/menu_particles.h"

#include "game/suit_particles.h"

#include <string>

std::shared_ptr<engine::fx::Emitter> EmitterSpade, EmitterHeart, EmitterDiamond, EmitterClub;

namespace {

constexpr double RATE = 20; // particles a second
// At RATE particles a second this gives about 20 x 0.8 = 16 particles a burst.
constexpr engine::Millis DURATION_MS = 800;
constexpr engine::Millis LIFE_MS = 3000;
constexpr double WEIGHT = 0.3;

std::shared_ptr<engine::fx::Emitter> makeEmitter(int kind, const std::string& suit) {
    auto emitter = engine::fx::createEmitter(std::to_string(kind));
    emitter->attach(
        suitParticleType(suit, "images/rest/particle" + suit + "2.png", LIFE_MS, WEIGHT), RATE,
        DURATION_MS);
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
    // Kinds count from 1 and the array from 0: kind 3 reads index 2, the diamond. The range is
    // tested first, so the index stays inside the array.
    if (kind < 1 || kind > 4 || !emitters[kind - 1]) return;
    auto* emitter = emitters[kind - 1];
    emitter->x = x;
    emitter->y = y;
    emitter->start();
}

void particleCleanUp2() {
    // Only the menu's own: the screen that takes over was built first and has made its emitters.
    for (auto* emitter : {&EmitterSpade, &EmitterHeart, &EmitterDiamond, &EmitterClub}) {
        engine::fx::cleanUp(*emitter);
        emitter->reset();
    }
}
