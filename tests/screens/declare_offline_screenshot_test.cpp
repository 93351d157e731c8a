// Makes the result screen's picture at full HD, as a player sees it after a quick game, into
// <build>/screenshots/ for a person to look at.

#include "support/game_fixture.h"

#include "app/constants.h"
#include "app/globals.h"

#include "engine/platform/console.h"

namespace {

class DeclareOfflineScreenshot : public GameFixture {};

TEST_F(DeclareOfflineScreenshot, ResultScreenAtFullHd) {
    engine::setConsoleSink([](const std::string&) {});
    startRuntime(1920, 1080);
    launch(thisMachine(1920, 1080));
    engine::runtime().advance(600);
    gamePoints = 1200;
    gameTime = 300;
    ASSERT_TRUE(engine::scenes().gotoScene(SCENE_DECLARE_OFFLINE, {ANIM_FADE, 250, {}}));
    engine::runtime().advance(1500);
    auto out = std::filesystem::path(BRINDLE_RESOURCE_DIR).parent_path() / "screenshots";
    std::filesystem::create_directories(out);
    EXPECT_TRUE(engine::runtime().capture(out / "declare_offline.png"));
    engine::setConsoleSink({});
}

} // namespace
