// The lift of a card: its run gathered into its group with the shadow behind, the group following
// the finger at the camera's scale, the target under it tinted, and all of it put back on release.

#include "play_fixture.h"

namespace {

class LiftTest : public PlayTest {};

TEST_F(LiftTest, GathersTheRunFollowsTheFingerAtTheCameraScaleAndPutsItBack) {
    layOut({{"KD 9H 8S", "10C", "QH", "QC", "JC", "QS", "JD", "10D"}, {}, {}});
    camera().zoomTo(2);
    engine::runtime().advance(900);
    ASSERT_DOUBLE_EQ(camera().xScale, camera().zoomTable[2]);
    auto nine = find("9H"), eight = find("8S"), ten = find("10C");
    engine::Point g = grabOffset();
    touch(engine::TouchPhase::Began, screenOf({nine->x + g.x, nine->y + g.y}));
    engine::runtime().advance(400);

    EXPECT_EQ(eight->parent(), nine.get());
    EXPECT_DOUBLE_EQ(eight->x, 0);
    EXPECT_DOUBLE_EQ(eight->y, cardSettings.yO);
    EXPECT_DOUBLE_EQ(nine->xScale, 1.1);
    auto shadow = table().shadow;
    EXPECT_EQ(shadow->parent(), nine.get());
    EXPECT_TRUE(shadow->isVisible);
    EXPECT_DOUBLE_EQ(shadow->alpha, 0.6);
    EXPECT_DOUBLE_EQ(shadow->x, 10);
    EXPECT_DOUBLE_EQ(shadow->y, cardSettings.yO / 2 + 14);
    EXPECT_DOUBLE_EQ(shadow->height, cardSettings.height + cardSettings.yO);

    touch(engine::TouchPhase::Moved, screenOf({ten->x + g.x, ten->y + g.y}));
    EXPECT_NEAR(nine->x, ten->x, 1e-9);
    EXPECT_NEAR(nine->y, ten->y, 1e-9);
    EXPECT_EQ(closestCard, (Pile{Area::Column, 2}));
    EXPECT_NEAR(ten->tint.b, 120 / 255.0, 1e-9);

    touch(engine::TouchPhase::Ended, screenOf({ten->x + g.x, ten->y + g.y}));
    settle();
    EXPECT_EQ(eight->parent(), table().group.get());
    EXPECT_DOUBLE_EQ(eight->y, nine->y + cardSettings.yO);
    EXPECT_DOUBLE_EQ(nine->y, ten->y + cardSettings.yO);
    EXPECT_DOUBLE_EQ(nine->xScale, 1);
    EXPECT_FALSE(shadow->isVisible);
    EXPECT_EQ(shadow->parent(), table().group.get());
    EXPECT_DOUBLE_EQ(ten->tint.b, 1);
    EXPECT_EQ(table().topCard(2), eight);
    EXPECT_EQ(spotOf(eight).row, 3);
}

} // namespace
