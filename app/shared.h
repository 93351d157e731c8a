#pragma once
// The small services every screen shares besides the screen kit and sound: the clock tick, the
// tween lists screens cancel in one call, removing a display tree, analytics events, a file test
// and two value converters.

#include "engine/anim/stash.h"
#include "engine/display/display.h"
#include "engine/platform/folders.h"

#include <optional>
#include <string>
#include <vector>

// The running repeat timers of the clock tick.
extern engine::Stash globalClockStash;

// After `delay` ms plays Sound.sndClock, then again every 1000 ms.
void clockSound(engine::Millis delay);
void removeGlobalClockTimer();

// Cancels every tween and timer the screen's list keeps.
void clearLocalTransitionsStash(engine::Stash& list);

// Objects one call removes one by one, deepest first; past this, what is left of the tree goes
// in one step with its top object, so a call always removes the whole tree.
constexpr int DELETE_WALK_BOUND = 500;
// Removes the object and all its descendants; nothing for an absent object.
void deleteObject(const engine::DisplayRef& object);

// Sends an analytics event when the network probe succeeded and the service is present.
void logEvent(const std::string& name);

// Whether the file can be opened for reading.
bool fileExists(const std::string& name, engine::Folder folder);
bool getBoolFromInt(double n);
// 0 for false, 1 for anything else, an absent value included.
int getIntFromBool(std::optional<bool> b);
