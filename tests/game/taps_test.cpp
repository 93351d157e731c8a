// Taps: where the tap rule sends a card, and taps made while another card is still moving.

#include "play_fixture.h"

namespace {

class TapTest : public PlayTest {};

// The field moveSound also stands for whether the card moves at all: where it is false, the test
// also demands an unchanged position.
struct TapCase {
    std::string name;
    FixedTable fixed;
    std::string tapped;
    std::string expectedArea; // "h1" home cell 1, "f1" free cell 1, "s1" column 1
    bool moveSound;
    friend void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }
};

class TapRuleTest : public PlayTest, public ::testing::WithParamInterface<TapCase> {};

// The rule is tested by one tap on a table at rest. The sound count catches a tap that is refused
// but still sounds like a move.
TEST_P(TapRuleTest, SendsHomeFirstThenToAFreeCellElseLeavesTheCard) {
    const auto& param = GetParam();
    layOut(param.fixed);
    auto tapped = find(param.tapped);
    engine::Point before = at(tapped);
    tap(tapped);
    settle();
    EXPECT_EQ(pileName(tapped), param.expectedArea);
    EXPECT_EQ(soundsOf(GameSound::TapMove), param.moveSound ? 1 : 0);
    if (!param.moveSound) {
        EXPECT_DOUBLE_EQ(tapped->x, before.x);
        EXPECT_DOUBLE_EQ(tapped->y, before.y);
    }
}

const std::array<std::string, 4> FULL_CELLS = {"2S", "3S", "4S", "5S"};

// With homes and cells both open, home wins; otherwise the first empty cell takes the card. A card
// already in a cell does not hop to another, though cells 2 to 4 are empty. In the last case 7H
// would fit on 8S by a drag, but a tap leaves it where it is.
INSTANTIATE_TEST_SUITE_P(
    Rule, TapRuleTest,
    ::testing::Values(
        TapCase{"HomeBeforeAnEmptyFreeCell",
                {{"KD AH", "KC", "QH", "QC", "JC", "QS", "JD", "10D"}, {}, {}},
                "AH",
                "h1",
                true},
        TapCase{"FreeCellWhenNoHomeTakesIt",
                {{"KD 7H", "KC", "QH", "QC", "JC", "QS", "JD", "10D"}, {"", "9S"}, {}},
                "7H",
                "f1",
                true},
        TapCase{"StaysWithNoHomeAndNoFreeCell",
                {{"KD 7H", "KC", "QH", "QC", "JC", "QS", "JD", "10D"}, FULL_CELLS, {}},
                "7H",
                "s1",
                false},
        TapCase{"FreeCellCardOnlyTriesHome",
                {{"KD", "KC", "QH", "QC", "JC", "QS", "JD", "10D"}, {"7H"}, {}},
                "7H",
                "f1",
                false},
        TapCase{"FreeCellCardGoesHome",
                {{"KD", "KC", "QH", "QC", "JC", "QS", "JD", "10D"}, {"", "2H"}, {"AH"}},
                "2H",
                "h1",
                true},
        TapCase{"NeverOntoAnotherColumn",
                {{"KD 7H", "8S", "QH", "QC", "JC", "QS", "JD", "10D"}, FULL_CELLS, {}},
                "7H",
                "s1",
                false}),
    [](const auto& param) { return param.param.name; });

// 9H is dropped on 10S; while it flies, AH is touched.
const FixedTable QUEUED = {{"KD 9H", "10S", "QC AH", "QS", "JD", "JH", "10C", "KC"}, {}, {}};

// The tap cannot act while 9H is in the air, so it is queued and carried out after the landing.
TEST_F(TapTest, ATapDuringAFlightIsCarriedOutWhenTheCardLands) {
    layOut(QUEUED);
    auto nine = find("9H"), ace = find("AH");
    drag(nine, at(find("10S")));
    // Guards the premise: on an idle table the tap would act directly and the queue would not be
    // tested.
    ASSERT_TRUE(table().model.busy);
    tap(ace);
    // Still in its column right after the tap, which shows that the move waits. settle() then runs
    // through both the landing of 9H and the flight of the ace.
    EXPECT_EQ(spotOf(ace).pile.area, Area::Column);
    settle();
    EXPECT_EQ(below(nine), find("10S"));
    EXPECT_EQ(pileName(ace), "h1");
    EXPECT_FALSE(session->input.queued().card);
    EXPECT_FALSE(table().model.busy);
}

TEST_F(TapTest, ADragBegunDuringAFlightTakesOverWhenTheCardLands) {
    // 9H flies to 10S; AH, touched meanwhile, is dragged to a free cell, moved before and after
    // the landing.
    layOut(QUEUED);
    auto nine = find("9H"), ace = find("AH");
    drag(nine, at(find("10S")));
    engine::Point g = grabOffset();
    engine::Point from = screenOf({ace->x + g.x, ace->y + g.y});
    engine::Point to = screenOf({freeCellPosition(2).x + g.x, freeCellPosition(2).y + g.y});
    touch(engine::TouchPhase::Began, from);
    touch(engine::TouchPhase::Moved, {from.x, from.y - 20});
    engine::runtime().advance(400);
    ASSERT_EQ(below(nine), find("10S")) << "the flight has ended";
    touch(engine::TouchPhase::Moved, to);
    touch(engine::TouchPhase::Ended, to);
    settle();
    EXPECT_EQ(below(nine), find("10S"));
    EXPECT_EQ(pileName(ace), "f2");
    EXPECT_FALSE(table().model.busy);
    EXPECT_FALSE(engine::runtime().stage().focus());
}

// Same table as above, but the touch on AH is held for 900 ms. A short tap would send the ace
// home, so finding it still on top of column 3 shows that the length of the press made the
// difference.
TEST_F(TapTest, ALongPressDuringAFlightIsIgnored) {
    layOut(QUEUED);
    auto ace = find("AH");
    drag(find("9H"), at(find("10S")));
    engine::Point g = grabOffset();
    engine::Point onAce = screenOf({ace->x + g.x, ace->y + g.y});
    touch(engine::TouchPhase::Began, onAce);
    engine::runtime().advance(900);
    touch(engine::TouchPhase::Ended, onAce);
    settle();
    EXPECT_EQ(spotOf(ace).pile.area, Area::Column);
    EXPECT_EQ(table().topCard(3), ace);
    EXPECT_FALSE(table().model.busy);
}

// The system may end a touch with Cancelled instead of Ended. The card must then land on the
// target under it, and both busy and the touch focus must be cleared, or the table would stay
// blocked.
TEST_F(TapTest, ACancelledTouchDropsTheCardLikeARelease) {
    layOut(QUEUED);
    auto nine = find("9H"), ten = find("10S");
    engine::Point g = grabOffset();
    touch(engine::TouchPhase::Began, screenOf({nine->x + g.x, nine->y + g.y}));
    touch(engine::TouchPhase::Moved, screenOf({ten->x + g.x, ten->y + g.y}));
    touch(engine::TouchPhase::Cancelled, screenOf({ten->x + g.x, ten->y + g.y}));
    settle();
    EXPECT_EQ(below(nine), ten);
    EXPECT_FALSE(table().model.busy);
    EXPECT_FALSE(engine::runtime().stage().focus());
}

// Follows one queued touch from the deal to the first move after it. The touch is recorded while
// input is locked, its release is recorded too, and it stays in the queue until a placement looks
// at it.
TEST_F(TapTest, ATouchDuringTheDealIsRememberedAndALongOneDropped) {
    protocol::Deck deck{};
    for (int i = 0; i < 52; ++i)
        deck[i] = i + 1;
    // The scene and the pile must exist before the deal starts, as it lays the cards of that pile
    // onto the table.
    buildScene();
    setPileFromDeck(deck);
    // The hooks are given by hand here: each card gets its touch handler as it is made, so it can
    // be touched during the deal, and input is unlocked once all cards are dealt.
    session->deal.initialDeal1(
        {.onDealt = [this] { session->input.unlock(); }, .onCardMade = attachTouch()});
    // Far enough into the deal for column 1 to have a card, yet early enough for the table to be
    // busy. A change in the speed of the deal may need a new time here.
    engine::runtime().advance(4000);
    ASSERT_TRUE(table().model.busy);
    auto dealt = table().topCard(1);
    engine::Point g = grabOffset();
    engine::Point on = screenOf({dealt->x + g.x, dealt->y + g.y});
    touch(engine::TouchPhase::Began, on);
    EXPECT_EQ(session->input.queued().card, dealt);
    // Held as long as in the long-press test, so that the queued touch counts as too long for a
    // tap.
    engine::runtime().advance(900);
    touch(engine::TouchPhase::Ended, on);
    EXPECT_TRUE(session->input.queued().end);
    engine::runtime().advance(1000);
    ASSERT_FALSE(table().model.busy);
    // The first placement looks at the queued touch: it lasted too long, so it is dropped.
    tap(table().topCard(2));
    settle();
    // The queue is empty and the touched card still tops column 1, so the touch was thrown away
    // and not carried out late.
    EXPECT_FALSE(session->input.queued().card);
    EXPECT_EQ(spotOf(dealt).pile.area, Area::Column);
    EXPECT_EQ(table().topCard(1), dealt);
}

} // namespace
