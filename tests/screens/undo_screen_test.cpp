// Undo on the game screen: Ctrl+Z and the side menu's UNDO in a quick game, the setting that
// turns them off, and none in a challenge.

#include "game_screen_fixture.h"

#include "engine/backend/sdl/key_names.h"
#include "engine/net/connection.h"

#include <SDL.h>

namespace {

class UndoScreenTest : public GameScreenTest {
  protected:
    void TearDown() override {
        engine::setForcedOffline(false);
        settings[SETTINGS_UNDO_QUICK_GAMES] = 1;
        GameScreenTest::TearDown();
    }
    // Ctrl+Z as the window reports it, through the key mapping to the key listeners.
    static bool ctrlZ() {
        auto press = [](Uint32 type) {
            SDL_Event event{};
            event.type = type;
            event.key.keysym.sym = SDLK_z;
            event.key.keysym.mod = KMOD_LCTRL;
            auto key = engine::keyEventFrom(event);
            return key && engine::runtime().key(key->keyName, key->phase, key->isShiftDown,
                                                key->isCtrlDown);
        };
        bool handled = press(SDL_KEYDOWN);
        press(SDL_KEYUP);
        return handled;
    }
    // Where every card lies and the points.
    std::pair<std::array<Spot, 53>, int> state() { return {table().model.spots, scoring().points}; }
};

TEST_F(UndoScreenTest, CtrlZAndTheMenusUndoTakeMovesBackAsFarAsTheDeal) {
    startQuickGame();
    auto dealt = state();
    playMoves(3);
    settle();
    EXPECT_TRUE(ctrlZ());
    tapMenuButton();
    advance(1100);
    tapOn(named("UNDO"));
    advance(1100);
    EXPECT_FALSE(named("value")) << "the menu closes on an undo";
    EXPECT_TRUE(ctrlZ());
    EXPECT_EQ(state(), dealt);
    EXPECT_TRUE(ctrlZ()) << "the key is the game's even with nothing left to take back";
    EXPECT_EQ(state(), dealt);
}

TEST_F(UndoScreenTest, TheSettingOffLeavesNoUndo) {
    settings[SETTINGS_UNDO_QUICK_GAMES] = 0;
    startQuickGame();
    playMoves(1);
    settle();
    auto moved = state();
    EXPECT_FALSE(ctrlZ());
    EXPECT_EQ(state(), moved);
    EXPECT_FALSE(named("UNDO"));
}

TEST_F(UndoScreenTest, AChallengeIsOneTry) {
    engine::setForcedOffline(true);
    me.gameID = 77;
    me.id = "p1";
    me.isHost = 1;
    me.send = false;
    makeDeck();
    setPileFromDeck(deck);
    engine::scenes().gotoScene(SCENE_GAME, {ANIM_FADE, 100, {{PARAM_IS_CHALLANGE, true}}});
    advance(4700);
    ASSERT_TRUE(isChallange);
    playMoves(1);
    settle();
    auto moved = state();
    EXPECT_FALSE(ctrlZ());
    EXPECT_FALSE(gameScreen().session()->undo());
    EXPECT_EQ(state(), moved);
    EXPECT_FALSE(named("UNDO"));
}

} // namespace
