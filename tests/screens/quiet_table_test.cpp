// A quick game at rest presents no frame while its clock runs; play presents one per refresh.

#include "game_screen_fixture.h"

TEST_F(GameScreenTest, ATableAtRestPresentsNoFrameWhileItsClockRuns) {
    startQuickGame();
    playMoves(1); // sends the tip away
    settle();
    advance(8000); // the points caption of the card sent home rises away
    int clock = scoring().gameClock;
    auto frames = engine::runtime().framesDrawn();
    advance(10000);
    EXPECT_GE(scoring().gameClock, clock + 9);
    EXPECT_EQ(engine::runtime().framesDrawn(), frames);

    // A card nudged is one frame.
    auto top = table().topCard(1);
    top->x += 1;
    advance(1000);
    EXPECT_EQ(engine::runtime().framesDrawn(), frames + 1);
}

TEST_F(GameScreenTest, ADragPresentsOneFramePerRefreshHoweverFastThePointer) {
    startQuickGame();
    settle();
    auto top = table().topCard(1);
    engine::Point g = grabOffset();
    engine::Point from{top->x + g.x, top->y + g.y};
    touch(engine::TouchPhase::Began, screenOf(from));
    auto frames = engine::runtime().framesDrawn();
    // Half a second of a pointer at 500 Hz.
    for (int i = 1; i <= 250; ++i) {
        touch(engine::TouchPhase::Moved, screenOf({from.x + i * 0.5, from.y + i * 0.25}));
        advance(2);
    }
    auto drawn = engine::runtime().framesDrawn() - frames;
    EXPECT_GE(drawn, 25u);
    EXPECT_LE(drawn, 31u);
    touch(engine::TouchPhase::Ended, screenOf(from));
    settle();
}
