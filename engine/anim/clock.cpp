/*
 * Serves one engine time from either the steady clock, counted from realStart, or a stored number;
 * virtualClock selects which.
 */
#include "engine/anim/clock.h"

#include <chrono>

namespace engine {
namespace {

bool virtualClock = false;
Millis virtualNow = 0;
const auto realStart = std::chrono::steady_clock::now();

} // namespace

Millis now() {
    if (virtualClock) return virtualNow;
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 realStart)
        .count();
}

void useVirtualClock(bool isVirtual) {
    // Switching leaves virtualNow alone, so a virtual clock turned on again resumes where it
    // stood.
    virtualClock = isVirtual;
}
bool isVirtualClock() {
    return virtualClock;
}

void setVirtualNow(Millis ms) {
    if (ms > virtualNow) virtualNow = ms;
}

} // namespace engine
