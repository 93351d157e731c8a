#pragma once
// Moved to storage/mirror.h; this name is kept while work begun before the move catches up.
#include "storage/mirror.h"
