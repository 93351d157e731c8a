#pragma once
// Moved to screens/declare_winner.h; this name is kept while work begun before the move catches up.
#include "screens/declare_winner.h"
