// The dealt table on the screen shapes players use, from 4:3 to 21:9 and wider: every card and
// cell lies inside the content area, and the free cells stand apart from the home cells.

#include "game_screen_fixture.h"

namespace {

struct Box {
    double x0, y0, x1, y1;
};

// Where an object draws, in content units.
Box onScreen(const engine::DisplayObject& object) {
    double x0, y0, x1, y1;
    object.localBounds(x0, y0, x1, y1);
    auto to = object.parent()->worldMatrix();
    auto a = to.apply({x0, y0}), b = to.apply({x1, y1});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

class WideTableTest : public GameScreenAtSize {};

TEST_P(WideTableTest, TheDealtTableFitsTheContentArea) {
    settings[SETTINGS_CARD_PRECISION] = 100; // cards laid down exactly
    startQuickGame();
    double width = Global.screenWidth, height = Global.screenHeight;
    // At 16:9 the foot of a seven-card column ends 1.4 units below the bottom edge (the camera
    // scrolls only for longer columns); no shape may add to that.
    const double foot = 2;
    for (int card = 1; card <= 52; ++card) {
        Box box = onScreen(*table().cards[card]);
        EXPECT_GE(box.x0, -1) << "card " << card;
        EXPECT_LE(box.x1, width + 1) << "card " << card;
        EXPECT_GE(box.y0, -1) << "card " << card;
        EXPECT_LE(box.y1, height + foot) << "card " << card;
    }
    for (int i = 1; i <= 4; ++i) {
        for (const Place* cell : {&table().freeCells[i], &table().homeCells[i]}) {
            Box box = onScreen(*cell->image);
            EXPECT_GE(box.x0, 0) << "cell " << i;
            EXPECT_LE(box.x1, width) << "cell " << i;
        }
    }
    EXPECT_LT(onScreen(*table().freeCells[1].image).x1, onScreen(*table().homeCells[1].image).x0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, WideTableTest,
                         ::testing::Values(std::pair{1024, 768}, std::pair{1280, 720},
                                           std::pair{2560, 1080}, std::pair{3440, 1080}),
                         [](const auto& shape) {
                             return std::to_string(shape.param.first) + "x" +
                                    std::to_string(shape.param.second);
                         });

} // namespace
