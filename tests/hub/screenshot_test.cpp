// Pictures of the hub's screens, as a player sees them, into <build>/screenshots/ for
// a person to look at.

#include "game_server.h"
#include "hub_fixture.h"

#include "app/config.h"
#include "app/flags.h"
#include "screens/cross_promotion.h"
#include "screens/main_menu.h"
#include "screens/rate_prompt.h"
#include "storage/game_stats.h"
#include "support/screenshot_window.h"

#include "engine/net/http.h"

namespace {

class HubScreenshot : public HubTest {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        keepConsole();
        const auto& window = screenshotWindow();
        startRuntime(window.width, window.height);
        config = testConfig(CONFIGURED_ADDRESSES);
        startUp(thisMachine(window.width, window.height));
    }
    static void capture(const std::string& name) {
        EXPECT_TRUE(engine::runtime().capture(screenshotWindow().file(name + ".png")));
    }
};

TEST_F(HubScreenshot, MainMenuOfBothBuilds) {
    const std::pair<bool, std::string> builds[] = {{false, "main_menu"},
                                                   {true, "main_menu_no_online"}};
    for (const auto& [offline, name] : builds) {
        noOnline = offline;
        info[INFO_ENTER] = 4; // the Rate icon, and no prompt over the menu
        info[INFO_RATED] = 0;
        go(SCENE_MAIN_MENU);
        // Long enough for the delayed build and for every button to finish growing, so none is
        // pictured half size.
        advance(4200);
        capture(name);
    }
}

TEST_F(HubScreenshot, LeaderboardChooser) {
    go(SCENE_MAIN_MENU);
    advance(3600);
    leaderboardChoose();
    advance(700);
    capture("leaderboard_chooser");
}

TEST_F(HubScreenshot, InfoChooserWithoutOnlinePlay) {
    noOnline = true;
    go(SCENE_MAIN_MENU);
    advance(3600);
    auto& menu = dynamic_cast<MainMenu&>(*engine::scenes().current());
    menu.chooseInfo();
    advance(700);
    capture("info_chooser_no_online");
}

TEST_F(HubScreenshot, Settings) {
    go(SCENE_SETTINGS);
    advance(500);
    capture("settings");
}

TEST_F(HubScreenshot, Statistics) {
    // More numbered deals than the screen lists.
    for (int k = 0; k < 9; ++k)
        recordQuickGame(
            "",
            {.won = k != 2, .score = 600 + 90 * k, .seconds = 300 - 20 * k, .deal = 100 + 37 * k});
    go(SCENE_STATISTICS);
    advance(500);
    capture("statistics");
}

TEST_F(HubScreenshot, HelpPage) {
    go(SCENE_HELP, {{"url", std::string("html/contact")}});
    advance(800);
    capture("help");
}

TEST_F(HubScreenshot, HelpOverlayOverAScreen) {
    go(SCENE_SETTINGS);
    advance(500);
    Global.overlayOn = 1;
    ASSERT_TRUE(
        engine::scenes().showOverlay(SCENE_HELP, {ANIM_FADE,
                                                  200,
                                                  {{"url", std::string("html/leaderboards")},
                                                   {"title", HELP + " - " + LEADERBOARD},
                                                   {"isOverlay", true}}}));
    advance(800);
    capture("help_overlay");
}

TEST_F(HubScreenshot, RatePrompt) {
    // Shown directly, so the picture does not depend on the entry count. Its fade-in is over by
    // 2520 ms, just before the capture.
    myRate::show();
    advance(2600);
    capture("rate_prompt");
    // This fixture has no tear-down of its own, so the test removes the prompt itself.
    myRate::cleanUp();
}

// The list of other games, the login menu and the main menu with every address and app id
// configured, and out of the box, where nothing is and the promoted games have no store pages.
TEST_F(HubScreenshot, ConfiguredAndOutOfTheBox) {
    // The games as an operator lists them, and as the sample file does, without store pages.
    const std::string games = R"([
 {"title": "Brindle Spider Solitaire", "desc": "Two suits, ten columns, one calm evening",
  "urlImg": "pictures/cards/c1_14.png", "urlApp": "https://store.example/spider"},
 {"title": "Brindle Golf Solitaire", "desc": "Clear the table one card higher or lower",
  "urlImg": "pictures/cards/c2_13.png", "urlApp": "https://store.example/golf"}])";
    const std::string withoutStorePages = R"([
 {"title": "Brindle Spider Solitaire", "desc": "Two suits, ten columns, one calm evening",
  "urlImg": "pictures/cards/c1_14.png", "urlApp": ""},
 {"title": "Brindle Golf Solitaire", "desc": "Clear the table one card higher or lower",
  "urlImg": "pictures/cards/c2_13.png", "urlApp": ""}])";
    const std::string pictures = std::string(BRINDLE_RESOURCE_DIR) + "/images";
    for (bool configured : {true, false}) {
        std::string suffix = configured ? "_configured" : "_out_of_the_box";
        config = testConfig(configured ? CONFIGURED_ADDRESSES : std::vector<std::string>{});
        GameServer server(folder / ("server" + suffix), configured ? games : withoutStorePages,
                          {"--promo-pictures", pictures});
        config.values["promo_url"] = server.url("/ourGames/ourGames3.php");
        info[INFO_ENTER] = 4; // the Rate icon, where it shows, and no prompt over the menu
        info[INFO_RATED] = 0;
        go(SCENE_MAIN_MENU);
        advance(4200);
        capture("main_menu" + suffix);

        // Over the menu, as the More games icon opens it.
        myCrossPromotion::show();
        for (int i = 0; i < 200 && engine::httpRequestsInFlight() > 0; ++i)
            advance(50);
        advance(4500);
        capture("cross_promotion" + suffix);
        backKey();
        advance(600);

        go(SCENE_LOGIN_MENU);
        advance(1500);
        capture("login_menu" + suffix);
    }
}

} // namespace
