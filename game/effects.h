#pragma once
// The short-lived decorations of play, in one include: the captions, the bursts of suit particles
// when a card goes home, and the snow after a win.

#include "game/captions.h"
#include "game/snow.h"
#include "game/suit_particles.h"
