#include "game/scoring.h"

int points = 0;
