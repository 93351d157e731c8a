#pragma once
// Moved to screens/deal_preview.h; this name is kept while work begun before the move catches up.
#include "screens/deal_preview.h"
