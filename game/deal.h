#pragma once
// The timed deal: 52 cards fly from the deck into eight columns.

#include "game/table_card.h"

#include "engine/anim/timer.h"
#include "engine/anim/tween.h"

#include <functional>
#include <vector>

extern double dealUnPrecision; // jitter bound, from the card-precision setting
extern int dealSpeed;          // ms of a card's travel
extern int dealFlipTime;       // ms of half a flip
extern int dealSwirl;          // extra degrees of turn

// What the game screen hands the deal: where its timers and tweens go (so leaving the screen
// cancels them) and what happens at the 52nd step and when the last card lands.
struct DealHooks {
    std::vector<engine::Timer>* timers = nullptr;
    std::vector<engine::Tween>* tweens = nullptr;
    std::function<void()> onLastStep;
    std::function<void()> onDealt;
    // Each table card as soon as its images exist (card input arms its face here).
    std::function<void(const TableCardRef&)> onCardMade;
};

// A uniformly random whole number within the card-precision jitter bound, either way.
int dealJitter();
// Sets the deal parameters and schedules the 52 deal steps on the built table.
void initialDeal1(DealHooks hooks);
// Creates the table card for card `cardIndex`, links it into its column and starts its flight.
TableCardRef animateDealCard(int cardIndex, int column, int row, bool faceUp,
                             std::function<void()> onDone);
// The flight of a dealt card to table position (x, y).
void moveCard(const TableCardRef& tableCard, double x, double y, bool faceUp,
              std::function<void()> onDone);
