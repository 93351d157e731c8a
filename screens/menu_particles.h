#pragma once
// The main menu's bursts of card suits: one emitter per suit, named "1" to "4" (spade, heart,
// diamond, club).

#include "engine/fx/particles.h"

#include <memory>

extern std::shared_ptr<engine::fx::Emitter> EmitterSpade, EmitterHeart, EmitterDiamond, EmitterClub;

// Makes the four emitters and starts the library's updates.
void particleInit2();
// A burst of the suit `kind` (1 spade, 2 heart, 3 diamond, 4 club) at (x, y); any other kind
// does nothing.
void particleEmitter2(double x, double y, int kind);
// Releases the four emitters with their particles and forgets them.
void particleCleanUp2();
