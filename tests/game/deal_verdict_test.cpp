#include "game/deal_verdict.h"
#include "protocol/deal_number.h"

#include <gtest/gtest.h>

namespace {

// Wide enough that a slow sanitizer build reaches the same verdicts as the game.
constexpr VerdictBounds TEST_BOUNDS{.iterations = VerdictBounds{}.iterations,
                                    .time = std::chrono::minutes(2)};

Judgement judge(int number, const VerdictBounds& bounds = TEST_BOUNDS) {
    std::atomic<bool> stop{false};
    return judgeDeal(protocol::classicDeal(number), bounds, stop);
}

TEST(DealVerdict, DealsThatCanBeWonComeWithASolutionOurRulesReplayToAWin) {
    for (int number : {1, 24, 100, 5000, 32000, 123456, 1000000}) {
        SCOPED_TRACE(number);
        Judgement judged = judge(number);
        EXPECT_EQ(judged.verdict, Verdict::Winnable);
        EXPECT_GE(judged.solution.size(), 52u);
        EXPECT_TRUE(replaysToAWin(protocol::classicDeal(number), judged.solution));
        EXPECT_EQ(verdictCaption(judged.verdict), "WINNABLE");
    }
}

TEST(DealVerdict, ElevenNineEightyTwoCannotBeWon) {
    Judgement judged = judge(11982);
    EXPECT_EQ(judged.verdict, Verdict::NotWinnable);
    EXPECT_TRUE(judged.solution.empty());
    EXPECT_EQ(verdictCaption(judged.verdict), "NOT WINNABLE");
}

TEST(DealVerdict, TheReplayRefusesWhatOurRulesRefuse) {
    auto deck = protocol::classicDeal(1);
    auto solution = judge(1).solution;
    ASSERT_FALSE(solution.empty());
    auto shortOfTheWin = solution;
    shortOfTheWin.pop_back();
    EXPECT_FALSE(replaysToAWin(deck, shortOfTheWin));
    auto skipped = solution;
    skipped.erase(skipped.begin());
    EXPECT_FALSE(replaysToAWin(deck, skipped));
    auto pastTheWin = solution;
    pastTheWin.push_back(solution.back());
    EXPECT_FALSE(replaysToAWin(deck, pastTheWin));
    // Deal 1 dealt: column 1 ends in the six of spades, column 2 in the nine of clubs; a card
    // never goes onto a card of its own colour, nor from an empty free cell or a column that is
    // not.
    EXPECT_FALSE(replaysToAWin(deck, {{{Area::Column, 1}, {Area::Column, 2}}}));
    EXPECT_FALSE(replaysToAWin(deck, {{{Area::FreeCell, 1}, {Area::Column, 2}}}));
    EXPECT_FALSE(replaysToAWin(deck, {{{Area::Column, 9}, {Area::FreeCell, 1}}}));
}

TEST(DealVerdict, ASearchCutShortIsNotDecided) {
    EXPECT_EQ(judge(617, {.iterations = 100, .time = std::chrono::minutes(1)}).verdict,
              Verdict::NotDecided);
    EXPECT_EQ(judge(617, {.iterations = 1'000'000, .time = std::chrono::milliseconds(0)}).verdict,
              Verdict::NotDecided);
    std::atomic<bool> stop{true};
    EXPECT_EQ(judgeDeal(protocol::classicDeal(617), TEST_BOUNDS, stop).verdict,
              Verdict::NotDecided);
    EXPECT_EQ(verdictCaption(Verdict::NotDecided), "NOT DECIDED");
    EXPECT_EQ(verdictCaption(Verdict::Unknown), "");
}

} // namespace
