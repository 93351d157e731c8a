#pragma once
// The ways to a quick game on a named deal, beside a quick game's result: the same deal again,
// and a small form that takes a deal by its classic number.

#include "engine/display/display.h"

#include <string>

// The sizes of the two, for the screen that places them.
constexpr double DEAL_CHOOSER_WIDTH = 350, REPLAY_DEAL_WIDTH = 330, DEAL_ROW_HEIGHT = 70;

// What a wrong deal number is told.
inline const std::string DEAL_NUMBER_WRONG = "A deal number is a whole number from 1 to 1000000.";

// The button that plays the last quick game's deal again, centred at (x, y); none when that deal
// had no number.
void addReplayDealButton(engine::Group& screen, double x, double y);
// The field for a deal number and its button, the pair centred at (x, y).
void addDealChooser(engine::Group& screen, double x, double y);
// Starts a quick game on the deal typed, or tells why it cannot.
void playDealNamed(const std::string& typed);
