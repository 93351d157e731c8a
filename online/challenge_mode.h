#pragma once
// Moved to screens/challenge_mode.h; this name is kept while work begun before the move catches up.
#include "screens/challenge_mode.h"
