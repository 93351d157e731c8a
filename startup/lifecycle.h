#pragma once
// Start-up, the application events (start, suspend, resume, exit) and their work.

#include "app/device.h"
#include "protocol/deck_text.h"

#include "engine/backend/backend.h"

#include <cstdint>
#include <optional>
#include <string>

struct LaunchSettings {
    DeviceFacts facts;
    // Fixes the random generator instead of seeding it from the clock.
    std::optional<std::uint64_t> fixedSeed;
    // Every quick game of the run deals this order, and the start goes straight into one.
    std::optional<protocol::Deck> fixedDeal = std::nullopt;
    // The start goes straight into a quick game on this classic deal.
    std::optional<int> dealNumber = std::nullopt;
    // The command line chose the window's size or full screen: the kept place is not restored.
    bool windowChosen = false;
};

// The title of the alert that says the game cannot store the player's progress.
inline const std::string STORE_FAILURE_TITLE = "CANNOT SAVE";

// The load steps, in order, to completion; the start event comes after them.
void runLoadSteps(const LaunchSettings& launch);
void onSystemEvent(engine::SystemEvent event);
void startOrResume();
void applicationEnd();
// Seeds the one generator from the clock, or with the fixed seed.
void seedFromClock(std::optional<std::uint64_t> fixedSeed);
// The scene the start event goes to.
std::string startScene();
