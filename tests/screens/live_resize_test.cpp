// A window resized while the game runs: what a screen anchors to the window's edges follows the
// window, and nothing is cut at the content's edge. Pictures go to <build>/screenshots/resize/
// for a person to look at.

#include "game_screen_fixture.h"

#include "app/header_bar.h"

#include "engine/ui/controls.h"

namespace {

class LiveResize : public GameScreenTest {
  protected:
    void SetUp() override {
        engine::setConsoleSink([](const std::string&) {});
        screen = {1280, 720};
        GameScreenTest::SetUp();
        out = std::filesystem::path(BRINDLE_RESOURCE_DIR).parent_path() / "screenshots" / "resize";
        std::filesystem::create_directories(out);
    }
    void TearDown() override {
        engine::setForcedOffline(false);
        GameScreenTest::TearDown();
        engine::setConsoleSink({});
    }
    void shoot(const std::string& what) {
        ASSERT_TRUE(engine::runtime().capture(out / (what + ".png")));
    }
    // The window's top edge, in content units.
    static double windowTop() { return -engine::runtime().content().marginY; }
    static double headerTop() {
        for (auto& child : view().children())
            if (auto group = std::dynamic_pointer_cast<engine::Group>(child))
                for (auto& part : group->children())
                    if (auto* picture = dynamic_cast<engine::Image*>(part.get());
                        picture && picture->path == HEADER)
                        return picture->contentPosition().y;
        ADD_FAILURE() << "no header";
        return 0;
    }
    std::filesystem::path out;
};

TEST_F(LiveResize, TheSettingsHeaderAndBackButtonStayAtTheWindowsTop) {
    // Resized during the fade in, to a shape that letterboxes the 1138 x 640 content; then back.
    engine::scenes().gotoScene(SCENE_SETTINGS, {ANIM_FADE, 300, {}});
    advance(100);
    engine::runtime().resize(960, 640);
    advance(500);
    ASSERT_EQ(current(), SCENE_SETTINGS);
    ASSERT_LT(windowTop(), -50) << "not letterboxed";
    EXPECT_DOUBLE_EQ(headerTop(), windowTop());
    EXPECT_DOUBLE_EQ(named("back")->contentPosition().y, windowTop());
    shoot("settings_960x640");
    auto music = named(LBL_SETTINGS_MUTE_MUSIC)->contentPosition();
    engine::runtime().tap(music.x + 20, music.y);
    ASSERT_EQ(settings[SETTINGS_MUTE_MUSIC], 1);
    engine::runtime().resize(1280, 720);
    EXPECT_NEAR(windowTop(), 0, 0.5);
    EXPECT_DOUBLE_EQ(headerTop(), windowTop());
    EXPECT_DOUBLE_EQ(named("back")->contentPosition().y, windowTop());
    shoot("settings_back_to_1280x720");
    // Built anew, it is still the same screen: a change made before the resize is saved with
    // its "SAVING" on the way out.
    EXPECT_TRUE(static_cast<engine::ui::Switch&>(*named(LBL_SETTINGS_MUTE_MUSIC)).isOn());
    engine::runtime().key("back", engine::KeyEvent::Phase::Down);
    engine::runtime().key("back", engine::KeyEvent::Phase::Up);
    EXPECT_TRUE(findText(*engine::runtime().stage().top(), "SAVING"));
    advance(400);
    EXPECT_EQ(current(), SCENE_MAIN_MENU);
}

TEST_F(LiveResize, AChallengesTimeBarKeepsToTheWindowsBottomEdge) {
    engine::setForcedOffline(true);
    me.gameID = 77;
    me.id = "p1";
    me.isHost = 1;
    makeDeck();
    setPileFromDeck(deck);
    engine::scenes().gotoScene(SCENE_GAME, {ANIM_FADE, 100, {{PARAM_IS_CHALLANGE, true}}});
    advance(4700);
    playMoves(12);
    settle();
    shoot("challenge_1280x720");
    for (auto [width, height] : {std::pair{960, 640}, std::pair{2100, 900}}) {
        engine::runtime().resize(width, height);
        const auto& area = engine::runtime().content();
        auto bar = scoring().challengeTimeBar();
        ASSERT_TRUE(bar);
        EXPECT_DOUBLE_EQ(bar->contentPosition().y, area.height + area.marginY) << width;
        EXPECT_DOUBLE_EQ(bar->contentPosition().x, area.width + area.marginX) << width;
        EXPECT_NEAR(bar->width,
                    (area.width + 2 * area.marginX) * scoring().gameClock / CHALLENGE_SECONDS, 0.1);
        shoot("challenge_" + std::to_string(width) + "x" + std::to_string(height));
    }
}

} // namespace
