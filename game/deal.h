#pragma once
// The timed deal: 52 cards fly from the deck into eight columns.

#include "game/table.h"

#include "engine/anim/stash.h"

#include <functional>
#include <utility>

// What happens at the 52nd step and when the last card lands.
struct DealHooks {
    std::function<void()> onLastStep{};
    std::function<void()> onDealt{};
    // Each table card as soon as its images exist (card input arms its face here).
    std::function<void(const TableCardRef&)> onCardMade{};
};

// The deal of one table: its steps to come and the flights under way are its own, stopped when
// it is stopped or goes.
class Deal {
  public:
    explicit Deal(TableState& table) : table_(table) {}
    Deal(const Deal&) = delete;
    Deal& operator=(const Deal&) = delete;

    // Sets the deal parameters and schedules the 52 deal steps on the built table.
    void initialDeal1(DealHooks hooks);
    // Cancels the steps still to come and the flights of the cards dealt.
    void stopDeal();
    // Creates the table card for card `cardIndex`, links it into its column and starts its
    // flight.
    TableCardRef animateDealCard(int cardIndex, int column, int row, bool faceUp,
                                 std::function<void()> onDone);
    // The flight of a dealt card to table position (x, y).
    void moveCard(const TableCardRef& tableCard, double x, double y, bool faceUp,
                  std::function<void()> onDone);
    // A uniformly random whole number within the card-precision jitter bound, either way.
    int dealJitter() const;

    // This game's deal: its timings, set from the card-precision setting as it starts, and how
    // far it has come.
    double dealUnPrecision = 2.4; // jitter bound
    int dealSpeed = 550;          // ms of a card's travel
    int dealFlipTime = 200;       // ms of half a flip
    int dealSwirl = 0;            // extra degrees of turn
    int topPileCardIndex = 1;     // the next entry of cardPile to deal
    int cardsDealt = 0;

  private:
    void dealStep(int column, int row);
    void keep(engine::Tween tween) { dealing_.keep(std::move(tween)); }

    TableState& table_;
    DealHooks hooks_;
    engine::Stash dealing_; // the steps to come and the flights under way
};
