#include "game/deal_verdict.h"

#include <utility>

namespace {

DealJudge& replacedJudge() {
    static DealJudge judge;
    return judge;
}

} // namespace

std::string verdictCaption(Verdict verdict) {
    switch (verdict) {
    case Verdict::Winnable:
        return "WINNABLE";
    case Verdict::NotWinnable:
        return "NOT WINNABLE";
    case Verdict::NotDecided:
        return "NOT DECIDED";
    case Verdict::Unknown:
        break;
    }
    return "";
}

void setDealJudge(DealJudge judge) {
    replacedJudge() = std::move(judge);
}

void DealVerdict::judge(const protocol::Deck& deck, std::function<void(Verdict)> known) {
    stop();
    verdict_ = Verdict::Unknown;
    DealJudge judge = replacedJudge();
    if (!judge)
        judge = [](const protocol::Deck& d, const std::atomic<bool>& halt) {
            return judgeDeal(d, {}, halt);
        };
    job_ = engine::runInBackground<Judgement>(
        [deck, judge = std::move(judge)](const std::atomic<bool>& halt) {
            return judge(deck, halt);
        },
        [this, known = std::move(known)](Judgement judgement) {
            verdict_ = judgement.verdict;
            if (known) known(verdict_);
        });
}
