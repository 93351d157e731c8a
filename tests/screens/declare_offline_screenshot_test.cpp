// Makes the result screen's picture, as a player sees it after a quick game, into
// <build>/screenshots/ for a person to look at.

#include "support/screenshot_fixture.h"

#include "app/constants.h"
#include "app/globals.h"

namespace {

class DeclareOfflineScreenshot : public ScreenshotFixture {};

TEST_F(DeclareOfflineScreenshot, ResultScreenAtFullHd) {
    gamePoints = 1200;
    gameTime = 300;
    ASSERT_TRUE(engine::scenes().gotoScene(SCENE_DECLARE_OFFLINE, {ANIM_FADE, 250, {}}));
    engine::runtime().advance(1500);
    capture("declare_offline");
}

} // namespace
