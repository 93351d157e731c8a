#pragma once
// The burst of suit particles where a card goes home: one emitter per suit, named "1" to "4"
// (spade, heart, diamond, club).

#include "game/suit.h"

#include "engine/fx/particles.h"

#include <string>

// Makes the four emitters (again, if they exist).
void particleInit();
// Sets the suit's emitter to the camera's scale before a burst.
void particleScale(Suit suit, double scale);
// A burst of the suit's particles at the screen position (x, y); nothing before particleInit.
void particleEmitter(double x, double y, Suit suit);
// Releases the emitters and every particle still out.
void particleCleanUp();

// The particle of every suit burst, the main menu's too: it rises and spreads, turns, grows and
// fades in, then fades out from 700 ms on while `weight` pulls it down, for `lifeTime` ms.
engine::fx::ParticleType suitParticleType(const std::string& name, const std::string& image,
                                          engine::Millis lifeTime, double weight);
