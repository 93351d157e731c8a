#pragma once
// The engine's millisecond clock. Real in a window; virtual under --headless and in tests, where it
// moves only when the loop advances it, so every run is identical.

#include <cstdint>

namespace engine {

using Millis = std::int64_t;

// Milliseconds since the engine started.
Millis now();

void useVirtualClock(bool isVirtual);
bool isVirtualClock();
// Sets the virtual clock (never backwards); ignored for the real clock.
void setVirtualNow(Millis ms);

} // namespace engine
