#pragma once
// Moved to startup/scene_registry.h; this name is kept while work begun before the move catches up.
#include "startup/scene_registry.h"
