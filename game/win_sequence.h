#pragma once
// How a won game is celebrated: the suit emblems as each king goes home, and the staged
// celebration after the fourth.

#include "game/camera.h"
#include "game/scoring.h"
#include "game/snow.h"
#include "game/table.h"

#include "engine/anim/clock.h"
#include "engine/anim/stash.h"
#include "engine/display/display.h"

#include <array>
#include <functional>
#include <utility>
#include <vector>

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

// One game's celebration, on its table and camera; the game's clock stops when it begins. Its
// steps, emblems, listener and snow go when it is cleared.
class WinSequence {
  public:
    WinSequence(TableState& table, TableCamera& camera, Scoring& scoring)
        : table_(table), camera_(camera), scoring_(scoring) {}
    WinSequence(const WinSequence&) = delete;
    WinSequence& operator=(const WinSequence&) = delete;

    // A fresh game: nothing celebrated yet, no emblems.
    void prepareWinSequence(WinSequenceHooks hooks);
    // Cancels every step still to come, removes the emblems, the win listener and the snow and
    // forgets the hooks (the screen is left).
    void clearWinSequence();

    // A king went home: its suit's emblem grows over the home cell.
    void suitCompleted(const TableCardRef& king);
    // The king of `suit` was taken back from home: its emblem goes.
    void suitTakenBack(Suit suit);
    // The fourth king went home; runs once per game, and stops the game's clock.
    void startWinSequence();
    // Whether the celebration has begun in this game.
    bool winSequenceStarted() const { return started_; }
    const Snow& snow() const { return snow_; }

  private:
    void keep(engine::Tween tween) { steps_.keep(std::move(tween)); }
    void after(engine::Millis delay, std::function<void()> action);
    void armWinListener();
    void fadeOutPlaces();
    std::vector<TableCardRef> fallOrder() const;
    void cardFall();
    void shrinkEmblem(int cell);
    void afterPan();
    void stageTwo();

    TableState& table_;
    TableCamera& camera_;
    Scoring& scoring_;
    WinSequenceHooks hooks_;
    engine::Stash steps_; // the celebration's timers and tweens
    bool started_ = false;
    std::array<engine::Weak<engine::Image>, 5> emblems_; // by home cell, 1..4
    engine::Weak<engine::Rect> winListener_;
    Snow snow_;
};
