#include "game/quick_deals.h"

#include "app/globals.h"
#include "app/quick_deal.h"
#include "game/deck.h"
#include "protocol/deal_number.h"
#include "storage/mirrors.h"
#include "storage/rows.h"

#include "engine/platform/random.h"

#include <utility>

namespace {

// The next random deal and its verdict, judged ahead; number 0 while there is none.
struct DealAhead {
    int number = 0;
    DealVerdict verdict;
};

DealAhead& ahead() {
    static DealAhead deal;
    return deal;
}

bool winnableOnly() {
    return settings[SETTINGS_WINNABLE_ONLY] == 1;
}

// The random deal of a new game: the one judged ahead when "Winnable deals only" is on (its
// verdict may still be on its way if the game begins before it comes), else a fresh draw.
std::pair<int, Verdict> randomDeal() {
    DealAhead& next = ahead();
    if (!winnableOnly() || next.number == 0) return {drawDealNumber(), Verdict::Unknown};
    Verdict known = next.verdict.verdict();
    next.verdict.stop();
    return {std::exchange(next.number, 0), known};
}

} // namespace

int drawDealNumber() {
    return engine::randomInt(protocol::DEAL_NUMBER_MIN, protocol::DEAL_NUMBER_MAX);
}

Verdict prepareQuickDeal() {
    makeDeck();
    Verdict known = Verdict::Unknown;
    if (fixedQuickDeal) {
        quickDeal.number = 0;
        setPileFromDeck(*fixedQuickDeal);
    } else {
        if (quickDeal.chosen)
            quickDeal.number = *std::exchange(quickDeal.chosen, std::nullopt);
        else
            std::tie(quickDeal.number, known) = randomDeal();
        setPileFromDeck(protocol::classicDeal(quickDeal.number));
    }
    judgeNextDealAhead();
    return known;
}

void judgeNextDealAhead() {
    DealAhead& next = ahead();
    if (!winnableOnly() || next.number != 0) return;
    next.number = drawDealNumber();
    next.verdict.judge(protocol::classicDeal(next.number), [](Verdict verdict) {
        if (verdict == Verdict::Winnable) return;
        ahead().number = 0;
        judgeNextDealAhead();
    });
}

void forgetDealAhead() {
    ahead().verdict.stop();
    ahead().number = 0;
}
