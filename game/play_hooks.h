#pragma once
// What play sets off on the game screen around the table. The screen fills in its session's
// hooks; any left empty does nothing.

#include "game/table_card.h"

#include <functional>

struct PlayHooks {
    std::function<void()> firstCardTouch{};                   // the tip caption leaves
    std::function<void()> menuMaybeMove{};                    // after every placement
    std::function<void(const TableCardRef&)> suitCompleted{}; // a king went home
    std::function<void()> startWinSequence{};                 // the fourth king went home
    std::function<void()> challengeTimeUp{};                  // the countdown reached 0
    std::function<bool()> keysHeld{}; // the screen takes the keys (its menu, a window)
};
