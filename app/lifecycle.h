#pragma once
// Moved to startup/lifecycle.h; this name is kept while work begun before the move catches up.
#include "startup/lifecycle.h"
