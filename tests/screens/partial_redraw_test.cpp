// A quick game drawn only where each frame changed looks, frame for frame, as the same game drawn
// whole: the main menu with its particles, the deal, moves, a card carried round and let go, the
// win with its card fall, snow and caption.

#include "game_screen_fixture.h"

#include "support/twin_canvases.h"

#include <cmath>

namespace {

class PartialRedraw : public GameScreenTest {
  protected:
    // Game time in frames of 16 ms; every fourth frame is drawn on both canvases and compared.
    void play(engine::Millis ms) {
        for (engine::Millis t = 0; t < ms && !HasFailure(); t += 16) {
            advance(16);
            if (++frame % 4 == 0) compare();
        }
    }
    void compare() {
        auto& rt = engine::runtime();
        EXPECT_EQ(twins.draw(rt.stage(), rt.content()), "") << "frame " << frame;
    }

    TwinCanvases twins{960, 640};
    int frame = 0;
};

TEST_F(PartialRedraw, AQuickGameDrawnFromDamageIsTheGameDrawnWhole) {
    compare();
    play(1500); // the main menu, its particles flying
    waitForMenu();
    tapOn(named(BUTTON_QUICK_GAME));
    play(300 + 4500); // the fade and the deal
    ASSERT_EQ(current(), SCENE_GAME);
    for (int move = 0; move < 20 && !HasFailure(); ++move) {
        playMoves(1); // by taps and drags, each to its end
        compare();
    }
    // The top card of a column carried round a circle and let go where it started.
    TableCardRef card = table().topCard(3);
    engine::Point g = grabOffset(), from = screenOf({card->x + g.x, card->y + g.y});
    touch(engine::TouchPhase::Began, from);
    for (int step = 0; step < 40 && !HasFailure(); ++step) {
        double angle = step * 0.16;
        touch(engine::TouchPhase::Moved,
              {from.x + 120 * std::sin(angle), from.y - 60 + 60 * std::cos(angle)});
        play(16);
    }
    touch(engine::TouchPhase::Ended, from);
    play(600);
    playToTheWin();
    play(5200 + 3600 + 3700); // the emblems, the card fall, the snow and its caption
}

} // namespace
