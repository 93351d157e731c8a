#include "game/deal.h"

#include "app/globals.h"
#include "game/deck.h"
#include "game/layout.h"
#include "game/table.h"
#include "storage/rows.h"

#include "engine/platform/random.h"

#include <cmath>

double dealUnPrecision = 2.4;
int dealSpeed = 550;
int dealFlipTime = 200;
int dealSwirl = 0;

namespace {

DealHooks hooks;

void keep(engine::Tween tween) {
    if (hooks.tweens) hooks.tweens->push_back(tween);
}

int currentBackPicture() {
    int background = info.has(INFO_BACKGROUND) ? info[INFO_BACKGROUND] : SHOP_GREEN_CASINO;
    return shopSettings.has(background) ? shopSettings[background].bg : 1;
}

void dealStep(int column, int row) {
    int cardIndex = cardPile[topPileCardIndex];
    cardPile[topPileCardIndex] = -1;
    ++topPileCardIndex;
    ++cardsDealt;
    bool last = cardsDealt == 52;
    // The deck image is gone with the last card.
    if (last && table.deck) {
        table.deck->removeSelf();
        table.deck.reset();
    }
    animateDealCard(cardIndex, column, row, true, last ? hooks.onDealt : std::function<void()>{});
    if (last && hooks.onLastStep) hooks.onLastStep();
}

} // namespace

int dealJitter() {
    int bound = static_cast<int>(std::floor(dealUnPrecision));
    return engine::randomInt(-bound, bound);
}

void initialDeal1(DealHooks dealHooks) {
    hooks = std::move(dealHooks);
    int precision = settings.has(SETTINGS_CARD_PRECISION) ? settings[SETTINGS_CARD_PRECISION] : 70;
    dealUnPrecision = (100 - precision) * 0.08;
    dealSpeed = 550;
    dealFlipTime = 200;
    dealSwirl = 0;
    topPileCardIndex = 1;
    cardsDealt = 0;
    for (int i = 1; i <= 52; ++i) {
        int column = (i - 1) % 8 + 1;
        int row = (i - 1) / 8 + 1;
        int pass = row - 1;
        engine::Millis at = 550 * pass + 25 * column;
        auto timer = engine::performWithDelay(at, [column, row] { dealStep(column, row); });
        if (hooks.timers) hooks.timers->push_back(timer);
    }
}

TableCardRef animateDealCard(int cardIndex, int column, int row, bool faceUp,
                             std::function<void()> onDone) {
    auto tableCard = table.group->add<TableCard>();
    const Card& c = card[cardIndex];
    tableCard->cardIndex = cardIndex;
    tableCard->suit = c.suit;
    tableCard->value = c.value;
    tableCard->gameValue = c.gameValue;
    tableCard->color = c.color;
    tableCard->column = column;
    tableCard->row = row;
    tableCard->cardBelow = table.columnTop[column];
    table.columnTop[column] = tableCard;
    // The last two rows hold the top cards the deal leaves.
    if ((row == 6 && column >= 5) || row == 7) tableCard->topCardIdx = column;

    double w = cardSettings.width, h = cardSettings.height;
    tableCard->face = tableCard->add<engine::Image>(cardFaceImage(c.suit, c.value), w, h);
    tableCard->back = tableCard->add<engine::Image>(cardBackImage(currentBackPicture()), w, h);
    if (hooks.onCardMade) hooks.onCardMade(tableCard);
    if (row == 1) table.columnSlots[column].image->y = cardPosition(column, 1).y;

    engine::Point target = cardPosition(column, row);
    moveCard(tableCard, target.x, target.y, faceUp, std::move(onDone));
    return tableCard;
}

void moveCard(const TableCardRef& tableCard, double x, double y, bool faceUp,
              std::function<void()> onDone) {
    engine::Point deck = deckPosition();
    tableCard->x = deck.x;
    tableCard->y = deck.y;
    tableCard->face->width = 1;
    tableCard->yScale = cardSettings.startingYScale;
    tableCard->toFront();

    double w = cardSettings.width;
    int yJitter = dealJitter();
    int turn = dealJitter() + dealSwirl;
    engine::Weak<TableCard> weak = tableCard;
    auto flight = [weak, x, y, w, faceUp, yJitter, turn, onDone] {
        auto card = weak.lock();
        if (!card || card->isRemoved()) return;
        card->toFront();
        engine::Millis flip = dealFlipTime;
        keep(engine::tweenTo(card, {{{engine::Prop::XScale, 1.2}, {engine::Prop::YScale, 1.2}},
                                    2 * flip,
                                    0,
                                    engine::Easing::Linear,
                                    {}}));
        keep(engine::tweenTo(card, {{{engine::Prop::XScale, 1}, {engine::Prop::YScale, 1}},
                                    2 * flip,
                                    2 * flip,
                                    engine::Easing::Linear,
                                    {}}));
        if (faceUp) {
            engine::Weak<engine::Image> back = card->back;
            keep(engine::tweenTo(
                card->back,
                {{{engine::Prop::Width, 1}}, flip, flip, engine::Easing::Linear, [back] {
                     if (auto b = back.lock()) b->isVisible = false;
                 }}));
            keep(engine::tweenTo(
                card->face,
                {{{engine::Prop::Width, w}}, flip, 2 * flip, engine::Easing::Linear, {}}));
        }
        keep(engine::tweenTo(card, {{{engine::Prop::X, x},
                                     {engine::Prop::Y, y + yJitter},
                                     {engine::Prop::Rotation, double(turn)}},
                                    dealSpeed,
                                    0,
                                    engine::Easing::OutQuad,
                                    onDone}));
    };
    keep(engine::tweenTo(tableCard,
                         {{{engine::Prop::YScale, 1}}, 200, 0, engine::Easing::Linear, flight}));
}
