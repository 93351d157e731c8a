#pragma once
// The burst of suit particles where a card goes home: one emitter per suit, named "1" to "4"
// (spade, heart, diamond, club).

#include "game/suit.h"

// Makes the four emitters (again, if they exist).
void particleInit();
// Sets the suit's emitter to the camera's scale before a burst.
void particleScale(Suit suit, double scale);
// A burst of the suit's particles at the screen position (x, y); nothing before particleInit.
void particleEmitter(double x, double y, Suit suit);
// Releases the emitters and every particle still out.
void particleCleanUp();
