/*
 * Defines one program-wide PlayHooks object whose callbacks start out empty.
 */
#include "game/play_hooks.h"

PlayHooks playHooks;
