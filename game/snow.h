#pragma once
// The snow of suit symbols after a win: one emitter "snow" along the top edge whose rate wanders
// by up to `step` every `periodMs`, kept within [minRate, maxRate].

namespace snow {
// Makes the emitter at a first rate of (minRate + maxRate) / 2 give or take up to `step`.
void init(int minRate, int maxRate, int step, int periodMs);
// Puts the emitter just above the top edge, starts it and starts the rate changes.
void start();
// Cancels the rate changes and releases the emitter with its flakes.
void cleanUp();
// The emission rate now (0 without snow).
double rate();
} // namespace snow
