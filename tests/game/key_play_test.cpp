// Play by keys through the runtime's key events: the focus order, a whole game won by keys alone,
// a refused put-down, and keys and touches mixed.

#include "play_fixture.h"

#include "game/key_play.h"

#include <variant>

namespace {

class KeyPlayTest : public PlayTest {
  protected:
    static void press(const std::string& name, bool shift = false) {
        engine::runtime().key(name, engine::KeyEvent::Phase::Down, shift);
        engine::runtime().key(name, engine::KeyEvent::Phase::Up, shift);
    }
    KeyPlay& keys() { return session->keys; }
    std::string focusName() {
        Pile at = keys().focus();
        const char* area = at.area == Area::Column     ? "s"
                           : at.area == Area::FreeCell ? "f"
                           : at.area == Area::HomeCell ? "h"
                                                       : "-";
        return std::string(area).append(std::to_string(at.idx));
    }
    // Tabs to `pile` (every pile is at most fifteen steps away).
    void focusOn(Pile pile) {
        if (!keys().focus()) press("tab");
        for (int i = 0; i < 16 && keys().focus() != pile; ++i)
            press("tab");
        ASSERT_EQ(keys().focus(), pile);
    }
    // Focuses the column's top card alone.
    void focusTopOf(int column) {
        focusOn({Area::Column, column});
        for (int i = 0; i < 13 && keys().span() > 1; ++i)
            press("down");
        ASSERT_EQ(keys().span(), 1);
    }

    // One solver move by keys: home by H, the rest picked up and put down by Enter and Space.
    void playByKeys(const solver::Move& move) {
        using solver::Kind;
        bool fromCell = move.kind == Kind::FreeToHome || move.kind == Kind::FreeToColumn;
        Pile from =
            fromCell ? Pile{Area::FreeCell, move.from + 1} : Pile{Area::Column, move.from + 1};
        TableCardRef moving = fromCell ? table().cardIn(table().freeCells[move.from + 1])
                                       : table().topCard(move.from + 1);
        ASSERT_TRUE(moving);
        if (from.area == Area::Column)
            focusTopOf(from.idx);
        else
            focusOn(from);
        if (move.kind == Kind::ColumnToHome || move.kind == Kind::FreeToHome) {
            press("h");
        } else {
            press("enter");
            ASSERT_EQ(keys().held(), moving->cardIndex);
            focusOn(move.kind == Kind::ColumnToFree ? Pile{Area::FreeCell, move.to + 1}
                                                    : Pile{Area::Column, move.to + 1});
            press("space");
        }
        settle();
        EXPECT_EQ(keys().held(), 0);
        expectLandedAsMoved(move, moving);
    }

    engine::DisplayObject* frame() {
        for (const auto& child : table().group->children())
            if (child->name == "focusFrame") return child.get();
        return nullptr;
    }
};

TEST_F(KeyPlayTest, AFixedDealIsWonByKeysAlone) {
    std::vector<solver::Move> moves;
    ASSERT_NO_FATAL_FAILURE(dealWonDeal(moves));
    for (const auto& move : moves) {
        playByKeys(move);
        if (HasFailure()) break;
    }
    EXPECT_EQ(table().model.cardsHome, 52);
    EXPECT_EQ(winsStarted, 1);
    EXPECT_EQ(session->scoring.points, 1378);
}

TEST_F(KeyPlayTest, TabAndTheArrowsWalkThePilesInTheirOrderOnTheScreen) {
    layOut({.columns = {"AS KH", "2C"}});
    EXPECT_EQ(focusName(), "-0");
    press("tab"); // the first key only shows the focus
    EXPECT_EQ(focusName(), "s1");
    ASSERT_TRUE(frame());
    EXPECT_TRUE(frame()->isVisible);
    // The top row left to right: the free cells (cell 1 nearest the centre), then the home cells.
    std::vector<std::string> walked;
    for (int i = 0; i < 16; ++i) {
        press("tab");
        walked.push_back(focusName());
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"s2", "s3", "s4", "s5", "s6", "s7", "s8", "f4",
                                                "f3", "f2", "f1", "h1", "h2", "h3", "h4", "s1"}));
    press("tab", true);
    EXPECT_EQ(focusName(), "h4");
    press("right"); // a row wraps round
    EXPECT_EQ(focusName(), "f4");
    press("left");
    EXPECT_EQ(focusName(), "h4");
    press("down"); // to the column below
    EXPECT_EQ(focusName(), "s8");
    press("right");
    EXPECT_EQ(focusName(), "s1");
    press("left");
    EXPECT_EQ(focusName(), "s8");
    press("right");
    press("up");
    EXPECT_EQ(focusName(), "f4");
    press("down");
    EXPECT_EQ(focusName(), "s1");
    // KH on AS is no run: the frame covers the top card alone, so Up leaves at once.
    EXPECT_EQ(keys().span(), 1);
    press("up");
    EXPECT_EQ(focusName(), "f4");
}

TEST_F(KeyPlayTest, UpAndDownGrowAndShrinkTheRunBeforeItIsPickedUp) {
    layOut({.columns = {"KS QH JC 10D", "KD"}});
    press("tab");
    // The whole column is a run that may move, and the frame covers it.
    EXPECT_EQ(keys().span(), 4);
    press("down");
    press("down");
    press("down");
    EXPECT_EQ(keys().span(), 1);
    press("up");
    EXPECT_EQ(keys().span(), 2);
    press("enter");
    EXPECT_EQ(keys().held(), cardIndex("JC"));
    press("right");
    press("enter"); // JC does not go on KD: it springs back, the table unchanged
    settle();
    EXPECT_EQ(keys().held(), 0);
    EXPECT_EQ(table().model.columns[1].size(), 4u);
    EXPECT_EQ(table().model.columns[2].size(), 1u);
}

TEST_F(KeyPlayTest, ARunLongerThanTheFreeCellsAllowSpringsBackWithTheCaption) {
    layOut({.columns = {"KS QH JC 10D 9S", "KC", "2H", "3H", "4H", "5H", "6H", "7H"},
            .freeCells = {"8H", "9H", "10H"}});
    press("tab");
    EXPECT_EQ(keys().span(), 2); // one free cell, no empty column
    press("up");
    press("up");
    EXPECT_EQ(keys().span(), 4); // JC, 10D and 9S on QH: more than may move
    press("enter");
    press("right");
    press("enter");
    settle();
    auto shown = captionTexts();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "NOT ENOUGH FREECELLS!"), shown.end());
    EXPECT_EQ(table().model.columns[1].size(), 5u);
    EXPECT_EQ(table().model.columns[2].size(), 1u);
}

TEST_F(KeyPlayTest, TouchesHideTheFocusAndKeysGoOnWhereTheTouchesLeftTheTable) {
    layOut({.columns = {"KS AH", "2C", "3D"}});
    press("tab");
    press("enter");
    EXPECT_EQ(keys().held(), cardIndex("AH"));
    tap(table().topCard(2)); // 2C to a free cell by a tap
    settle();
    EXPECT_FALSE(keys().focus());
    EXPECT_EQ(keys().held(), 0);
    EXPECT_FALSE(frame()->isVisible);
    press("tab"); // back where it was, nothing held
    EXPECT_EQ(focusName(), "s1");
    EXPECT_TRUE(frame()->isVisible);
    press("h"); // AH home as a tap sends it
    settle();
    EXPECT_EQ(pileName(table().cardOf(cardIndex("AH")))[0], 'h');
    press("enter");
    EXPECT_EQ(keys().held(), cardIndex("KS"));
    press("right"); // column 2, which the tap emptied
    press("enter");
    settle();
    EXPECT_EQ(table().model.columns[1].size(), 0u);
    EXPECT_EQ(table().model.columns[2].size(), 1u);
}

} // namespace
