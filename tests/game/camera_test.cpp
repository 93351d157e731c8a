// The camera follows the longest column: it scrolls, then shrinks the table, and comes back; a
// banner moves the table down.

#include "play_fixture.h"

namespace {

// Measures the camera as an offset from its home position: one row of scrolling takes 42 from y,
// and a banner adds 56.
class CameraTest : public PlayTest {
  protected:
    double cameraY() { return camera().y; }
    static double homeY() { return cameraHomePosition().y; }
};

TEST_F(CameraTest, BoundsAndZoomTableOfA960By640Screen) {
    layOut({});
    EXPECT_EQ(camera().rowStartScroll, 10);
    EXPECT_EQ(camera().rowMaxScroll, 13);
    EXPECT_NEAR(camera().zoomTable[0], 1, 1e-9);
    // These are 9/10, 9/11, 9/12 and 9/13 to three places: each further row shrinks the table a
    // little less than the one before.
    const double expected[] = {0.900, 0.818, 0.750, 0.692};
    for (int i = 1; i <= 4; ++i)
        EXPECT_NEAR(camera().zoomTable[i], expected[i - 1], 0.0005);
}

TEST_F(CameraTest, ScrollsOneOffsetPerRowPastTheStartRow) {
    layOut({{"KS QH JS 10H 9S 8H 7S 6H 5S 4H", "9D 3S", "9C 2H", "8C AS", "KD", "KC", "QC", "QD"},
            {},
            {}});
    // The longest column keeps its 10 rows, which is the start row, so this placement brings no
    // scroll.
    tap(find("AS"));
    settle();
    EXPECT_DOUBLE_EQ(cameraY(), homeY());
    EXPECT_DOUBLE_EQ(camera().xScale, 1);
    EXPECT_EQ(camera().atRow, 0);
    drag(find("3S"), at(find("4H")));
    settle();
    EXPECT_DOUBLE_EQ(cameraY(), homeY() - 42);
    drag(find("2H"), at(find("3S")));
    settle();
    EXPECT_DOUBLE_EQ(cameraY(), homeY() - 2 * 42);
    EXPECT_DOUBLE_EQ(camera().xScale, 1);
}

TEST_F(CameraTest, PastTheScrollBoundScrollsWithTouchesBlockedThenShrinksAndComesBack) {
    layOut({{"5D KS QH JS 10H 9S 8H 7S 6H 5S 4H 3S 2H", "9D AS", "9C 3C", "KD", "KC", "QC", "QD",
             "JH"},
            {},
            {}});
    drag(find("AS"), at(find("2H")));
    // AS makes 14 rows: 13 - 10 = 3 are taken up by scrolling and the one past 13 by zoom step 1.
    // At 250 ms the move is still running.
    engine::runtime().advance(250);
    ASSERT_TRUE(camera().blocking);
    tap(find("3C"));
    EXPECT_FALSE(table().model.busy);
    EXPECT_FALSE(session->input.queued().card);
    // The one tap sound is from lifting AS; the blocked tap on 3C adds none.
    EXPECT_EQ(soundsOf(GameSound::CardTap), 1);
    engine::runtime().advance(1000);
    EXPECT_DOUBLE_EQ(cameraY(), homeY() - 3 * 42);
    // The scroll has arrived but the shrink has not finished, and touches stay blocked until it
    // has.
    EXPECT_TRUE(camera().blocking);
    settle();
    EXPECT_FALSE(camera().blocking);
    EXPECT_DOUBLE_EQ(camera().xScale, camera().zoomTable[1]);
    EXPECT_DOUBLE_EQ(camera().yScale, camera().zoomTable[1]);
    EXPECT_EQ(spotOf(find("3C")).pile.area, Area::Column);

    // A run of two leaves: the longest column is 12 rows, so the table scrolls back, then grows.
    drag(find("2H"), at(find("3C")));
    settle();
    EXPECT_EQ(below(find("AS")), find("2H"));
    EXPECT_EQ(below(find("2H")), find("3C"));
    // 12 - 10 = 2 rows of scroll, and 12 is within the bound of 13, so the scale is full again.
    EXPECT_DOUBLE_EQ(cameraY(), homeY() - 2 * 42);
    EXPECT_DOUBLE_EQ(camera().xScale, 1);
}

TEST_F(CameraTest, ABannerReportedDuringAScrollAndZoomIsAppliedWhenTheZoomEnds) {
    layOut(
        {{"5D KS QH JS 10H 9S 8H 7S 6H 5S 4H 3S 2H", "9D AS", "KC", "KD", "QC", "QD", "JH", "JC"},
         {},
         {}});
    drag(find("AS"), at(find("2H")));
    engine::runtime().advance(400);
    ASSERT_TRUE(camera().isMoving);
    camera().cameraMoveForAds(50 + 6);
    settle();
    // With the banner the bounds are 9 and 12: 14 rows scroll to row 3 and shrink to z[2].
    EXPECT_DOUBLE_EQ(cameraY(), homeY() - 3 * 42 + 56);
    // 14 - 12 = 2 rows to shrink for, where the earlier bound of 13 left one.
    EXPECT_EQ(camera().zoomIndex, 2);
    EXPECT_DOUBLE_EQ(camera().xScale, camera().zoomTable[2]);
    EXPECT_FALSE(camera().blocking);
}

TEST_F(CameraTest, ABannerOf50MovesTheTableDownBy56AndLowersTheBounds) {
    layOut({{"KD AH", "KC", "QH", "QC", "JC", "QS", "JD", "10D"}, {}, {}});
    // A placement first, so the camera already stands at row 0 when the banner reports.
    tap(find("AH"));
    settle();
    ASSERT_EQ(camera().atRow, 0);
    camera().cameraMoveForAds(50 + 6);
    settle();
    EXPECT_DOUBLE_EQ(cameraY(), homeY() + 56);
    // The banner costs one row at each bound, 10 to 9 and 13 to 12.
    EXPECT_EQ(camera().rowStartScroll, 9);
    EXPECT_EQ(camera().rowMaxScroll, 12);
}

TEST_F(CameraTest, TheWinPanBringsTheHomeCellsToTheMiddle) {
    // As laid out, and from a table scrolled down and shrunk by a long column.
    for (double scale : {1.0, 0.75}) {
        layOut({});
        camera().setScale(scale);
        camera().y -= 84;
        bool panned = false;
        camera().cameraWinPan([&] { panned = true; });
        engine::runtime().advance(2100);
        EXPECT_TRUE(panned);
        const engine::Point left = screenOf(homeCellPosition(1)),
                            right = screenOf(homeCellPosition(4));
        EXPECT_NEAR((left.x + right.x) / 2, Global.screenWidth / 2, 1e-9) << scale;
        EXPECT_NEAR(left.y, Global.screenHeight / 2, 1e-9) << scale;
    }
}

} // namespace
