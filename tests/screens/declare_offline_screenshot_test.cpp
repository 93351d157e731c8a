// Makes the result screen's picture, as a player sees it after a quick game, into
// <build>/screenshots/ for a person to look at.

#include "support/game_fixture.h"
#include "support/screenshot_window.h"

#include "app/constants.h"
#include "app/globals.h"

#include "engine/platform/console.h"

namespace {

class DeclareOfflineScreenshot : public GameFixture {};

TEST_F(DeclareOfflineScreenshot, ResultScreenAtFullHd) {
    engine::setConsoleSink([](const std::string&) {});
    const auto& window = screenshotWindow();
    startRuntime(window.width, window.height);
    launch(thisMachine(window.width, window.height));
    engine::runtime().advance(600);
    gamePoints = 1200;
    gameTime = 300;
    ASSERT_TRUE(engine::scenes().gotoScene(SCENE_DECLARE_OFFLINE, {ANIM_FADE, 250, {}}));
    engine::runtime().advance(1500);
    EXPECT_TRUE(engine::runtime().capture(window.file("declare_offline.png")));
    engine::setConsoleSink({});
}

} // namespace
