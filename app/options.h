#pragma once
// Moved to startup/options.h; this name is kept while work begun before the move catches up.
#include "startup/options.h"
