#pragma once
// Network answers arrive in real time while the engine runs on its virtual clock: keep the loop
// turning until the condition holds or a real-time limit passes.

#include "engine/net/http.h"
#include "engine/runtime.h"

#include <chrono>
#include <functional>
#include <thread>

inline bool pumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        engine::runtime().advance(16);
        // Requests in flight pace the loop themselves; without any, this stands in for them.
        if (engine::httpRequestsInFlight() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Keeps the loop turning for a while, for callbacks that must not come.
inline void pumpFor(std::chrono::milliseconds time) {
    pumpUntil([] { return false; }, time);
}
