// Undo in a quick game: moves taken back leave the table, its cards and the points as if they
// had never been made; and when undo is refused.

#include "play_fixture.h"

#include <map>

namespace {

class UndoTest : public PlayTest {
  protected:
    // Everything a move may change that undo must give back.
    struct Snapshot {
        TableModel model;
        int points = 0;
        std::map<int, std::pair<double, double>> places; // deck index: display x, y
    };
    Snapshot snapshot() {
        Snapshot s{table().model, session->scoring.points, {}};
        for (int index = 1; index <= 52; ++index)
            if (auto c = table().cardOf(index)) s.places[index] = {c->x, c->y};
        return s;
    }
    void expectSame(const Snapshot& was, const std::string& step) {
        Snapshot now = snapshot();
        EXPECT_EQ(now.model.columns, was.model.columns) << step;
        EXPECT_EQ(now.model.freeCells, was.model.freeCells) << step;
        EXPECT_EQ(now.model.homeCells, was.model.homeCells) << step;
        EXPECT_EQ(now.model.spots, was.model.spots) << step;
        EXPECT_EQ(now.model.cardsHome, was.model.cardsHome) << step;
        EXPECT_EQ(now.model.suitsDone, was.model.suitsDone) << step;
        EXPECT_EQ(now.points, was.points) << step;
        for (auto [index, at] : was.places) {
            EXPECT_NEAR(now.places[index].first, at.first, 0.01) << step << " card " << index;
            EXPECT_NEAR(now.places[index].second, at.second, 0.01) << step << " card " << index;
        }
    }
    void layOutWithUndo(const FixedTable& fixed) {
        layOut(fixed);
        session->undoAllowed = true;
    }
};

// Column 1 ends in the run QH JS; 2S lies on top of column 2, AH and AS on 3 and 4 (the hearts
// and spades start from nothing at home), KS alone in column 5.
const FixedTable TABLE{{"KD QH JS", "9C 2S", "10D AH", "7C AS", "KS", "4D", "5H", "6C"}, {}, {}};

TEST_F(UndoTest, MovesTakenBackLeaveTheTableAndPointsAsBefore) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> moves; // card, "tap" or the card onto
    };
    const Case cases[] = {
        {"a card to a free cell", {{"6C", "tap"}}},
        {"a run to a column", {{"QH", "KS"}}},
        {"a card home", {{"AH", "tap"}}},
        {"home and on home", {{"AS", "tap"}, {"2S", "tap"}}},
        {"home, a free cell and a run in turn", {{"AH", "tap"}, {"6C", "tap"}, {"QH", "KS"}}},
    };
    for (const Case& c : cases) {
        layOutWithUndo(TABLE);
        Snapshot dealt = snapshot();
        std::vector<Snapshot> before;
        for (auto [name, onto] : c.moves) {
            before.push_back(snapshot());
            if (std::string(onto) == "tap")
                tap(find(name));
            else
                drag(find(name), at(find(onto)));
            settle();
            ASSERT_NE(table().model.spots, before.back().model.spots) << c.name << ": " << name;
        }
        for (size_t k = before.size(); k-- > 0;) {
            ASSERT_TRUE(session->undo()) << c.name;
            expectSame(before[k], std::string(c.name) + ", undo " + std::to_string(k + 1));
        }
        EXPECT_FALSE(session->undo()) << c.name << ": nothing before the deal";
        expectSame(dealt, c.name);
        session->end();
        session.reset();
        view->removeSelf();
    }
}

// An undone card home takes its points back; sent home again it earns them again, never more.
TEST_F(UndoTest, ACardHomeAgainEarnsWhatItDidTheFirstTime) {
    layOutWithUndo(TABLE);
    tap(find("AH"));
    settle();
    int earned = session->scoring.points;
    ASSERT_GT(earned, 0);
    ASSERT_TRUE(session->undo());
    EXPECT_EQ(session->scoring.points, 0);
    tap(find("AH"));
    settle();
    EXPECT_EQ(session->scoring.points, earned);
}

TEST_F(UndoTest, ACardPutBackWhereItLayIsNoMove) {
    layOutWithUndo(TABLE);
    // Far enough to be no tap, nearest to where it lay.
    drag(find("5H"), {find("5H")->x, find("5H")->y + 50});
    settle();
    EXPECT_FALSE(session->undo());
}

TEST_F(UndoTest, RefusedWhileACardFliesAndWhenNotAllowed) {
    layOutWithUndo(TABLE);
    tap(find("6C"));
    settle();
    tap(find("AH"));
    engine::runtime().advance(30);
    ASSERT_TRUE(table().model.busy);
    EXPECT_FALSE(session->undo()) << "a card in flight";
    settle();
    ASSERT_TRUE(inHomeCell(table().model, cardIndex("AH")));
    session->undoAllowed = false;
    EXPECT_FALSE(session->undo()) << "undo not allowed";
    EXPECT_TRUE(inHomeCell(table().model, cardIndex("AH")));
}

// The fourth king goes home: the win has begun and stays.
TEST_F(UndoTest, RefusedOnceTheWinHasBegun) {
    layOutWithUndo({{"KH", "", "", "", "", "", "", ""}, {}, {"QH", "KC", "KD", "KS"}});
    table().model.suitsDone = 3;
    tap(find("KH"));
    settle();
    ASSERT_EQ(winsStarted, 1);
    EXPECT_FALSE(session->undo());
    EXPECT_EQ(table().model.suitsDone, 4);
}

} // namespace
