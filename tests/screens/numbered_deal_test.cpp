// Quick games on numbered deals, and the solver's verdict beside them, through the real start-up.

#include "game_screen_fixture.h"

#include "app/quick_deal.h"
#include "game/deal_verdict.h"
#include "game/quick_deals.h"
#include "protocol/deal_number.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// A judge that a test holds back or scripts; it runs on the verdicts' own threads, which hold it
// until they end.
struct ScriptedJudge : std::enable_shared_from_this<ScriptedJudge> {
    std::atomic<bool> released{true};
    std::atomic<int> calls{0};
    // The answers of some calls (counted from 0); the others ask the solver.
    std::map<int, Verdict> answers;
    std::mutex judgedLock; // the test thread reads what the judge's thread wrote
    std::vector<protocol::Deck> judged;

    DealJudge judge() {
        return
            [self = shared_from_this()](const protocol::Deck& deck, const std::atomic<bool>& stop) {
                ScriptedJudge& j = *self;
                int call = j.calls++;
                {
                    std::lock_guard lock(j.judgedLock);
                    j.judged.push_back(deck);
                }
                while (!j.released.load() && !stop.load())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                if (auto answer = j.answers.find(call); answer != j.answers.end())
                    return Judgement{.verdict = answer->second, .solution = {}};
                return judgeDeal(deck, {}, stop);
            };
    }
    std::vector<protocol::Deck> decks() {
        std::lock_guard lock(judgedLock);
        return judged;
    }
};

class NumberedDealTest : public GameScreenTest {
  protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        fixedQuickDeal.reset();
        // The menu has begun judging a deal ahead already; these tests judge their own way.
        forgetDealAhead();
        setDealJudge(judge->judge());
    }
    void TearDown() override {
        judge->released = true;
        forgetDealAhead();
        setDealJudge({});
        GameScreenTest::TearDown();
    }

    // The side menu's verdict line.
    std::string verdictShown() {
        auto text = std::dynamic_pointer_cast<engine::Text>(named("verdict"));
        return text ? text->text() : "(none)";
    }
    // Frames of the game until the verdict is known, within a bound.
    void awaitVerdict() {
        for (int i = 0; i < 1000 && gameScreen().session()->verdict.verdict() == Verdict::Unknown;
             ++i)
            advance(16);
    }

    std::shared_ptr<ScriptedJudge> judge = std::make_shared<ScriptedJudge>();
};

TEST_F(NumberedDealTest, ADealChosenByNumberIsDealtNamedAndJudged) {
    quickDeal.chosen = 617;
    startQuickGame();
    EXPECT_EQ(tableDeal(), protocol::classicDeal(617));
    EXPECT_EQ(quickDeal.number, 617);
    EXPECT_FALSE(quickDeal.chosen) << "a chosen deal is played once";
    auto number = std::dynamic_pointer_cast<engine::Text>(named("dealNumber"));
    ASSERT_TRUE(number);
    EXPECT_EQ(number->text(), "DEAL #617");
    awaitVerdict();
    EXPECT_EQ(verdictShown(), "WINNABLE");
}

TEST_F(NumberedDealTest, TheVerdictNeverHoldsUpAFrameOfTheDeal) {
    judge->released = false;
    settings[SETTINGS_WINNABLE_ONLY] = 0; // only this deal's verdict is on its way
    quickDeal.chosen = 11982;
    waitForMenu();
    tapOn(named(BUTTON_QUICK_GAME));
    advance(300);
    ASSERT_EQ(current(), SCENE_GAME);
    // The whole deal is played frame by frame while the solver is held back: more cards fly
    // out at every look.
    std::vector<int> cardsOut;
    for (int look = 0; look < 5; ++look) {
        for (int frame = 0; frame < 50; ++frame)
            advance(16);
        cardsOut.push_back(tableCardsOn(view()));
    }
    for (int frame = 0; frame < 40; ++frame)
        advance(16); // the last card lands
    ASSERT_EQ(cardsOut.size(), 5u);
    for (size_t i = 1; i < cardsOut.size(); ++i)
        EXPECT_GT(cardsOut[i], cardsOut[i - 1]) << i;
    EXPECT_EQ(tableCardsOn(view()), 52);
    EXPECT_FALSE(table().model.busy) << "the deal is done and the cards take touches";
    EXPECT_EQ(gameScreen().session()->verdict.verdict(), Verdict::Unknown);
    EXPECT_EQ(verdictShown(), "");
    judge->released = true;
    awaitVerdict();
    EXPECT_EQ(verdictShown(), "NOT WINNABLE");
}

TEST_F(NumberedDealTest, WinnableDealsOnlyDrawsAgainUntilTheVerdictIsWinnable) {
    ASSERT_EQ(settings[SETTINGS_WINNABLE_ONLY], 1) << "on by default";
    judge->answers = {{0, Verdict::NotWinnable}, {1, Verdict::NotDecided}, {2, Verdict::Winnable}};
    // As the menu does on entry: the next random deal is judged ahead; the first draw cannot be
    // won, the second is not decided, the third is won.
    waitForMenu();
    judgeNextDealAhead();
    for (int i = 0; i < 1000 && judge->calls < 3; ++i)
        advance(16);
    advance(100);
    startQuickGame();
    auto judged = judge->decks();
    ASSERT_GE(judged.size(), 3u);
    EXPECT_EQ(tableDeal(), judged[2]);
    EXPECT_EQ(protocol::classicDeal(quickDeal.number), judged[2]);
    EXPECT_EQ(verdictShown(), "WINNABLE") << "known before the deal began";
}

TEST_F(NumberedDealTest, WithoutWinnableDealsOnlyARandomDealIsJudgedAsItIsDealt) {
    settings[SETTINGS_WINNABLE_ONLY] = 0;
    judge->answers = {{0, Verdict::NotWinnable}};
    waitForMenu();
    judgeNextDealAhead();
    advance(500);
    EXPECT_EQ(judge->calls, 0) << "nothing is judged ahead";
    startQuickGame();
    awaitVerdict();
    EXPECT_EQ(verdictShown(), "NOT WINNABLE");
    EXPECT_EQ(tableDeal(), protocol::classicDeal(quickDeal.number));
    EXPECT_GE(quickDeal.number, 1);
}

TEST_F(NumberedDealTest, TheCommandLinesDealNumberStartsStraightInItsQuickGame) {
    quickDeal = {.chosen = 32000};
    EXPECT_EQ(startScene(), SCENE_GAME);
    quickDeal = {};
    EXPECT_EQ(startScene(), SCENE_MAIN_MENU);
}

} // namespace
