#pragma once
// Points of the running game.

extern int points;
