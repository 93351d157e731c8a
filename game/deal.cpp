#include "game/deal.h"

#include "app/globals.h"
#include "app/shop_catalogue.h"
#include "game/deck.h"
#include "game/layout.h"
#include "game/table.h"
#include "storage/rows.h"

#include "engine/platform/random.h"

#include <cmath>

void Deal::dealStep(int column, int row) {
    int cardIndex = cardPile[topPileCardIndex];
    cardPile[topPileCardIndex] = -1;
    ++topPileCardIndex;
    ++cardsDealt;
    bool last = cardsDealt == 52;
    // The deck image is gone with the last card.
    if (auto& deck = table_.deck; last && deck) {
        deck->removeSelf();
        deck.reset();
    }
    // Only the 52nd card carries onDealt, which runs when its travel ends; onLastStep runs at
    // once, while that card is still at the deck.
    animateDealCard(cardIndex, column, row, true, last ? hooks_.onDealt : std::function<void()>{});
    if (last && hooks_.onLastStep) hooks_.onLastStep();
}

int Deal::dealJitter() const {
    int bound = static_cast<int>(std::floor(dealUnPrecision));
    return engine::randomInt(-bound, bound);
}

void Deal::initialDeal1(DealHooks hooks) {
    stopDeal();
    hooks_ = std::move(hooks);
    int precision = settings.has(SETTINGS_CARD_PRECISION) ? settings[SETTINGS_CARD_PRECISION] : 70;
    dealUnPrecision = (100 - precision) * 0.08;
    dealSpeed = 550;
    dealFlipTime = 200;
    dealSwirl = 0;
    topPileCardIndex = 1;
    cardsDealt = 0;
    for (int i = 1; i <= 52; ++i) {
        int column = dealtColumn(i);
        int row = dealtRow(i);
        int pass = row - 1;
        engine::Millis at = 550 * pass + 25 * column;
        dealing_.keep(engine::performWithDelay(at, [this, column, row] { dealStep(column, row); }));
    }
}

void Deal::stopDeal() {
    dealing_.cancelAll();
    hooks_ = {};
}

TableCardRef Deal::animateDealCard(int cardIndex, int column, int row, bool faceUp,
                                   std::function<void()> onDone) {
    auto tableCard = table_.group->add<TableCard>();
    const Card& c = card[cardIndex];
    tableCard->cardIndex = cardIndex;
    tableCard->suit = c.suit;
    tableCard->value = c.value;
    tableCard->gameValue = c.gameValue;
    tableCard->color = c.color;
    addToColumn(table_.model, cardIndex, column);
    table_.cards[cardIndex] = tableCard;

    double w = cardSettings.width, h = cardSettings.height;
    tableCard->face = tableCard->add<engine::Image>(cardFaceImage(c.suit, c.value), w, h);
    tableCard->back = tableCard->add<engine::Image>(cardBackImage(chosenTable().bg), w, h);
    if (hooks_.onCardMade) hooks_.onCardMade(tableCard);
    if (row == 1) table_.columnSlots[column].image->y = cardPosition(column, 1).y;

    engine::Point target = cardPosition(column, row);
    moveCard(tableCard, target.x, target.y, faceUp, std::move(onDone));
    return tableCard;
}

void Deal::moveCard(const TableCardRef& tableCard, double x, double y, bool faceUp,
                    std::function<void()> onDone) {
    engine::Point deck = deckPosition();
    tableCard->x = deck.x;
    tableCard->y = deck.y;
    // At one unit wide the face is a sliver until the flip widens it; a card dealt face down keeps
    // it that way.
    tableCard->face->width = 1;
    tableCard->yScale = cardSettings.startingYScale;
    tableCard->toFront();

    double w = cardSettings.width;
    int yJitter = dealJitter();
    int turn = dealJitter() + dealSwirl;
    // Weak, so a waiting flight does not keep alive a card that has left the table.
    engine::Weak<TableCard> weak = tableCard;
    auto flight = [this, weak, x, y, w, faceUp, yJitter, turn, onDone] {
        auto flying = weak.lock();
        if (!flying || flying->isRemoved()) return;
        flying->toFront();
        // With a flip of 200 ms the card swells until 400 and shrinks until 800, while the back
        // narrows from 200 to 400 and the face widens from 400 to 600. Travel takes 550, so onDone
        // runs shortly before the face has its full width.
        engine::Millis flip = dealFlipTime;
        keep(engine::tweenTo(
            flying,
            {.to = {{engine::Prop::XScale, 1.2}, {engine::Prop::YScale, 1.2}}, .time = 2 * flip}));
        keep(engine::tweenTo(flying, {.to = {{engine::Prop::XScale, 1}, {engine::Prop::YScale, 1}},
                                      .time = 2 * flip,
                                      .delay = 2 * flip}));
        if (faceUp) {
            engine::Weak<engine::Image> back = flying->back;
            keep(engine::tweenTo(flying->back, {.to = {{engine::Prop::Width, 1}},
                                                .time = flip,
                                                .delay = flip,
                                                .onComplete = [back] {
                                                    if (auto b = back.lock()) b->isVisible = false;
                                                }}));
            keep(engine::tweenTo(
                flying->face, {.to = {{engine::Prop::Width, w}}, .time = flip, .delay = 2 * flip}));
        }
        keep(engine::tweenTo(flying, {.to = {{engine::Prop::X, x},
                                             {engine::Prop::Y, y + yJitter},
                                             {engine::Prop::Rotation, double(turn)}},
                                      .time = dealSpeed,
                                      .easing = engine::Easing::OutQuad,
                                      .onComplete = onDone}));
    };
    keep(engine::tweenTo(tableCard,
                         {.to = {{engine::Prop::YScale, 1}}, .time = 200, .onComplete = flight}));
}
