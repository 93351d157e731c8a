/*
 * Checks the screen arithmetic with fixed numbers: the content size for a screen, its fit into a
 * window, and the card measures.
 */
#include "app/globals.h"

#include "engine/display/stage.h"

#include <gtest/gtest.h>

namespace {

TEST(ContentArea, FollowsTheScreensAspectRatio) {
    struct Case {
        int pw, ph, w, h;
    } cases[] = {{1920, 1080, 1138, 640}, {2048, 1536, 960, 720}, {960, 640, 960, 640},
                 {1080, 1920, 1138, 640}, {1280, 720, 1138, 640}, {1200, 800, 960, 640}};
    // Orientation does not matter: 1080 x 1920 gives the same area as 1920 x 1080, where 640 x 16
    // / 9 = 1137.8 becomes 1138.
    for (auto c : cases) {
        auto area = engine::computeContentArea(c.pw, c.ph);
        EXPECT_EQ(area.width, c.w) << c.pw << "x" << c.ph;
        EXPECT_EQ(area.height, c.h) << c.pw << "x" << c.ph;
    }
}

TEST(ContentArea, LetterboxesIntoAnyWindow) {
    // Scale 2 leaves 100 pixels of height, 50 on each side; the margin is the same band in content
    // units, 50 / 2 = 25.
    auto area = engine::fitContentArea(1138, 640, 1138 * 2, 640 * 2 + 100);
    EXPECT_DOUBLE_EQ(area.scale, 2);
    EXPECT_DOUBLE_EQ(area.offsetY, 50);
    EXPECT_DOUBLE_EQ(area.marginY, 25);
    EXPECT_DOUBLE_EQ(area.marginX, 0);
}

TEST(CardSettings, ComeFromTheContentWidth) {
    auto wide = makeCardSettings(1138, 640);
    EXPECT_DOUBLE_EQ(wide.width, 123.75);
    EXPECT_NEAR(wide.height, 172.1739, 1e-4);
    EXPECT_DOUBLE_EQ(wide.spaceNextCard, 143.75);
    // Eight columns are centred on 0, so the first lies 3.5 steps to the left: 3.5 x 143.75 =
    // 503.125.
    EXPECT_DOUBLE_EQ(wide.firstCardLeftX, -503.125);
    auto narrow = makeCardSettings(960, 720);
    EXPECT_DOUBLE_EQ(narrow.width, 101.5);
    EXPECT_NEAR(narrow.height, 141.2174, 1e-4);
    EXPECT_DOUBLE_EQ(narrow.spaceNextCard, 121.5);
    EXPECT_DOUBLE_EQ(narrow.firstCardLeftX, -425.25);
    EXPECT_DOUBLE_EQ(narrow.yO, 42);
    EXPECT_DOUBLE_EQ(narrow.startingYScale, 0.5);
}

} // namespace
