#include "game/quick_deals.h"

#include "app/globals.h"
#include "app/quick_deal.h"
#include "game/deck.h"
#include "protocol/deal_number.h"

#include "engine/platform/random.h"

#include <utility>

int drawDealNumber() {
    return engine::randomInt(protocol::DEAL_NUMBER_MIN, protocol::DEAL_NUMBER_MAX);
}

void prepareQuickDeal() {
    makeDeck();
    if (fixedQuickDeal) {
        quickDeal.number = 0;
        setPileFromDeck(*fixedQuickDeal);
        return;
    }
    quickDeal.number =
        quickDeal.chosen ? *std::exchange(quickDeal.chosen, std::nullopt) : drawDealNumber();
    setPileFromDeck(protocol::classicDeal(quickDeal.number));
}
