#pragma once
// How a won game is celebrated: the suit emblems as each king goes home, and the staged
// celebration after the fourth.

#include "game/scoring.h"
#include "game/table_card.h"

#include "engine/anim/clock.h"
#include "engine/display/display.h"

#include <functional>

// What the game screen lends the win sequence: the group the full-screen win listener goes into,
// and what hiding the menu button and ending the game mean there.
struct WinSequenceHooks {
    engine::Group* listenerParent = nullptr;
    std::function<void()> hideMenuButton{};
    std::function<void()> endGame{};
};

// Stage two, the snow and the caption asking for a touch, after the fourth king.
constexpr engine::Millis WIN_STAGE_TWO = 3000;
constexpr engine::Millis WIN_SNOW = 8000;
constexpr engine::Millis WIN_CONTINUE_CAPTION = 11000;

// A fresh game: nothing celebrated yet, no emblems.
void prepareWinSequence(WinSequenceHooks hooks);
// Cancels every step still to come, removes the emblems and the win listener and forgets the
// hooks (the screen is left).
void clearWinSequence();

// A king went home: its suit's emblem grows over the home cell.
void suitCompleted(const TableCardRef& king);
// The fourth king went home; runs once per game, and stops the game's clock.
void startWinSequence(Scoring& scoring);
// Whether the celebration has begun in this game.
bool winSequenceStarted();
