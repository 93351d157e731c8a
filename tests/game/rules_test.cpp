// The move rules under the finger, on tables laid out by hand: pick-up, the capacity, and where a
// dropped card lands, each move made through touches at the cards' places on the screen.

#include "play_fixture.h"

namespace {

// Fills all four free cells, so a card dragged in such a layout has only columns, home cells and
// its origin to land on. These four cards must not appear in the columns of a layout that uses the
// array.
const std::array<std::string, 4> FULL_CELLS = {"2S", "3S", "4S", "5S"};

class RulesTest : public PlayTest {};

// Colour and rank would allow this move, red 9H onto black 10C, so only the capacity can refuse
// it. With no free cell a run of two is already too long, and the two empty columns do not help.
TEST_F(RulesTest, ARunOfTwoSpringsBackWithNoFreeCellAndTwoEmptyColumns) {
    layOut({{"KC 9H 8S", "10C", "KD", "QC", "QS", "JD", "", ""}, FULL_CELLS, {}});
    auto nine = find("9H");
    drag(nine, at(find("10C")));
    // The caption is looked for straight after the release, before settle() moves time on, so the
    // check does not depend on how long the caption stays up.
    auto shown = captionTexts();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "NOT ENOUGH FREECELLS!"), shown.end());
    settle();
    // The run must be back on KC as it was: 9H in row 2 and 8S still on top of it. Neither 10C nor
    // an empty column may have received a part of it.
    EXPECT_EQ(below(nine), find("KC"));
    EXPECT_EQ(spotOf(nine).row, 2);
    EXPECT_EQ(table().topCard(1), find("8S"));
    EXPECT_EQ(table().topCard(2), find("10C"));
    EXPECT_FALSE(table().topCard(7));
}

// The field run is the number of cards from the grabbed one to the end of its column, checked
// before the drag; moves tells whether that many cards fit the capacity.
struct LongRunCase {
    std::string grabbed, onto;
    int run;
    bool moves;
};

class LongRunTest : public PlayTest, public ::testing::WithParamInterface<LongRunCase> {};

// Four free cells and one empty column give a capacity of 9.
TEST_P(LongRunTest, MovesOnlyWithinTheCapacity) {
    const auto& param = GetParam();
    // KD to JS skips a rank, so the longest run of column 1 starts at JS: ten cards down to 2H, or
    // nine from 10H. JC and QD give each of them a target that fits in colour and rank, which
    // leaves the length as the only difference.
    layOut({{"KD JS 10H 9S 8H 7S 6H 5S 4H 3S 2H", "QD", "JC", "2C", "3C", "4C", "5C", ""}, {}, {}});
    auto grabbed = find(param.grabbed);
    // Read before the drag, since this is the card the run must lie on again if the move is
    // refused.
    auto under = below(grabbed);
    ASSERT_EQ(runLength(table().model, grabbed->cardIndex), param.run);
    drag(grabbed, at(find(param.onto)));
    settle();
    auto onto = find(param.onto);
    EXPECT_EQ(below(grabbed), param.moves ? onto : under);
    EXPECT_EQ(spotOf(grabbed).pile.idx, param.moves ? spotOf(onto).pile.idx : 1);
    // The last card has to arrive with the first. For 10H on JC, 10H is in row 2 and 2H in row 2 +
    // 9 - 1 = 10; for the refused JS, 2H stays in row 2 + 10 - 1 = 11. On the screen the rows are
    // yO apart, which shows that the images followed the model.
    EXPECT_EQ(table().topCard(spotOf(grabbed).pile.idx), find("2H"));
    EXPECT_EQ(spotOf(find("2H")).row, spotOf(grabbed).row + param.run - 1);
    EXPECT_EQ(find("2H")->y, grabbed->y + (param.run - 1) * cardSettings.yO);
}

// Nine cards exactly meet the capacity and ten exceed it by one, so the two cases sit on both
// sides of the limit.
INSTANTIATE_TEST_SUITE_P(FourCellsOneColumn, LongRunTest,
                         ::testing::Values(LongRunCase{"10H", "JC", 9, true},
                                           LongRunCase{"JS", "QD", 10, false}));

struct PickUpCase {
    std::string card;
    bool picked;
};

class PickUpTest : public PlayTest, public ::testing::WithParamInterface<PickUpCase> {};

// In column 1 neither 5S and 9H nor 9H and 3C form a sequence, so only the top card 3C can be
// taken. KS shows that a free cell gives its card up, AH that a home cell does not.
TEST_P(PickUpTest, HomeCardsAndCardsUnderDisorderStayPut) {
    const auto& param = GetParam();
    layOut({{"5S 9H 3C", "KD", "KC", "QC", "QS", "JD", "JH", "10C"}, {"KS"}, {"AH"}});
    auto c = find(param.card);
    engine::Point before = at(c);
    std::string area = pileName(c);
    engine::Point g = grabOffset();
    touch(engine::TouchPhase::Began, screenOf({c->x + g.x, c->y + g.y}));
    // A pick-up shows at once, before any movement, in three ways that must agree: the tap sound,
    // the busy table and the touch focus.
    EXPECT_EQ(soundsOf(GameSound::CardTap), param.picked ? 1 : 0);
    EXPECT_EQ(table().model.busy, param.picked);
    EXPECT_EQ(engine::runtime().stage().focus() != nullptr, param.picked);
    // Every case gets the same drag and release, whether the card was taken or not. A picked card
    // has to return to its exact place and clear busy, so the checks below hold for both kinds.
    touch(engine::TouchPhase::Moved, screenOf({c->x + g.x + 200, c->y + g.y + 200}));
    touch(engine::TouchPhase::Ended, screenOf({c->x + g.x + 200, c->y + g.y + 200}));
    settle();
    EXPECT_EQ(pileName(c), area);
    EXPECT_DOUBLE_EQ(c->x, before.x);
    EXPECT_DOUBLE_EQ(c->y, before.y);
    EXPECT_FALSE(table().model.busy);
}

INSTANTIATE_TEST_SUITE_P(Cards, PickUpTest,
                         ::testing::Values(PickUpCase{"AH", false}, PickUpCase{"9H", false},
                                           PickUpCase{"5S", false}, PickUpCase{"3C", true},
                                           PickUpCase{"KS", true}));

// Where a single card dropped at a point lands, with every legal target in view.
struct DropCase {
    std::string name;
    FixedTable fixed;
    std::string moving;
    // A function instead of a point, because GoogleTest builds the cases before any fixture is set
    // up, while the position is worked out in the test body after the table is laid out.
    engine::Point (*dropAt)();
    std::string expectedArea; // "s3": column 3, "f1": free cell 1, "h2": home cell 2
    // GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
    // bytes of the struct.
    friend void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }
};

class DropTest : public PlayTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropTest, LandsOnTheNearestLegalTargetWithTiesInOrder) {
    const auto& param = GetParam();
    layOut(param.fixed);
    auto moving = find(param.moving);
    drag(moving, param.dropAt());
    settle();
    EXPECT_EQ(pileName(moving), param.expectedArea);
}

// 900 below the top of the columns, well away from the cards: the nearest target has to win
// without any limit on the distance.
engine::Point farBelowColumn7() {
    return {columnX(7), cardSettings.Y + 900};
}
engine::Point farBelowColumn2() {
    return {columnX(2), cardSettings.Y + 900};
}
// Columns 3 and 5 are equally far from here, so the order of the targets has to decide between
// them.
engine::Point rowOneOfColumn4() {
    return cardPosition(4, 1);
}
// Free cells 1 and 3 are equally far from here.
engine::Point onFreeCell2() {
    return freeCellPosition(2);
}
engine::Point onHeartsHome() {
    return homeCellPosition(1);
}
// One row below the place of a card that lies in row 2 of column 1.
engine::Point nearOrigin() {
    return cardPosition(1, 2 + 1);
}

// The far drops choose between 6S in column 2 and 6C in column 7 by distance alone. The next four
// are ties: a column's top card beats an empty column, and among equals the lower number wins, as
// with free cell 1 over free cell 3. In the origin case 10D would also take 9C, yet the nearer 3D
// keeps it although the two are out of sequence. The names become test names, so each must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Targets, DropTest,
    ::testing::Values(
        DropCase{"NearestWinsHoweverFarRight",
                 {{"KD 5H", "6S", "QC", "QS", "JD", "JH", "6C", "10S"}, FULL_CELLS, {}},
                 "5H",
                 farBelowColumn7,
                 "s7"},
        DropCase{"NearestWinsHoweverFarLeft",
                 {{"KD 5H", "6S", "QC", "QS", "JD", "JH", "6C", "10S"}, FULL_CELLS, {}},
                 "5H",
                 farBelowColumn2,
                 "s2"},
        DropCase{"ColumnTopCardBeforeEmptyColumn",
                 {{"KC", "KD", "6S", "QC", "", "QS", "JD", "QD 5H"}, FULL_CELLS, {}},
                 "5H",
                 rowOneOfColumn4,
                 "s3"},
        DropCase{"EmptyColumnBeforeHigherEmptyColumn",
                 {{"KC", "KD", "", "QC", "", "QS", "JD", "QD 5H"}, FULL_CELLS, {}},
                 "5H",
                 rowOneOfColumn4,
                 "s3"},
        DropCase{"LowerColumnTopCardFirst",
                 {{"KC", "KD", "6S", "QC", "6C", "QS", "JD", "QD 5H"}, FULL_CELLS, {}},
                 "5H",
                 rowOneOfColumn4,
                 "s3"},
        DropCase{"LowerFreeCellFirst",
                 {{"KC", "KD", "QH", "QC", "JC", "QS", "JD", "QD 5H"}, {"", "2S", "", "4S"}, {}},
                 "5H",
                 onFreeCell2,
                 "f1"},
        DropCase{"RunNeverLandsOnACell",
                 {{"KD 6H 5S", "KC", "QH", "QC", "JC", "QS", "JD", "10D"}, {}, {}},
                 "6H",
                 onFreeCell2,
                 "s1"},
        DropCase{"OriginIsAcceptedOutOfSequence",
                 {{"3D 9C", "KC", "QH", "QC", "JC", "QS", "JD", "10D"}, FULL_CELLS, {}},
                 "9C",
                 nearOrigin,
                 "s1"},
        DropCase{"AceGoesOnlyToItsOwnHome",
                 {{"KD AC", "KC", "QH", "QC", "JC", "QS", "JD", "10D"}, {}, {}},
                 "AC",
                 onHeartsHome,
                 "h2"}),
    [](const auto& param) { return param.param.name; });

// Released two rows too low, 9C must still come back to row 2, directly on 3D, in the model as
// well as on the screen.
TEST_F(RulesTest, OriginKeepsItsCardBelowAndRow) {
    layOut({{"3D 9C", "KC", "QH", "QC", "JC", "QS", "JD", "10D"}, FULL_CELLS, {}});
    auto nine = find("9C");
    drag(nine, cardPosition(1, 4));
    settle();
    EXPECT_EQ(below(nine), find("3D"));
    EXPECT_EQ(spotOf(nine).row, 2);
    EXPECT_DOUBLE_EQ(nine->y, cardPosition(1, 2).y);
}

// Moving 6H takes 5S along, so column 1 is left with no card to aim at. The second drag therefore
// goes to the column's marker, and 10D shows that an empty column takes cards other than kings. It
// lands in row 1 with nothing below it.
TEST_F(RulesTest, MovingTheRowOneCardEmptiesItsColumnAndItsMarkerTakesCards) {
    layOut({{"6H 5S", "7C", "QH", "QC", "JC", "QS", "JD", "10D"}, {}, {}});
    drag(find("6H"), at(find("7C")));
    settle();
    EXPECT_FALSE(table().topCard(1));
    EXPECT_EQ(table().topCard(2), find("5S"));
    drag(find("10D"), at(table().columnSlots[1]));
    settle();
    EXPECT_EQ(table().topCard(1), find("10D"));
    EXPECT_EQ(spotOf(find("10D")).row, 1);
    EXPECT_FALSE(below(find("10D")));
}

} // namespace
