#pragma once
// Moved to storage/rows.h; this name is kept while work begun before the move catches up.
#include "storage/rows.h"
