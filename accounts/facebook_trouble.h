#pragma once
// What a player reads when something with Facebook failed: words, never a transport's own text.

#include "engine/platform/facebook.h"

#include <string>

// "No connection to Facebook. Please try again later." when Facebook was not reached; Facebook's
// own words when it refused; a plain request to try again when it said nothing.
std::string facebookTrouble(const engine::facebook::Event& event);

// The title of a failed Facebook step: ERROR and the step's number, for support.
std::string facebookTroubleTitle(int step);
