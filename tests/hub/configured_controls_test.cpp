// Controls that lead to an address or an app id: shown once the operator has configured it, not
// shown out of the box, where nothing is.

#include "hub_fixture.h"

#include "screens/main_menu.h"
#include "screens/rate_prompt.h"

namespace {

class ConfiguredControls : public HubTest {
  protected:
    // Out of the box: the settings' own defaults.
    void SetUp() override {
        HubTest::SetUp();
        config = testConfig();
    }
    void TearDown() override {
        myRate::cleanUp();
        HubTest::TearDown();
    }
    static bool shows(const std::string& name) { return view().findByName(name) != nullptr; }
    // The main menu built, entered with the count of starts given (5 or 10 bring the rate prompt).
    static void showMenu(int starts) {
        info[INFO_ENTER] = starts;
        info[INFO_RATED] = 0;
        go(SCENE_MAIN_MENU);
        advance(3500);
    }
};

TEST_F(ConfiguredControls, AControlIsShownOnlyWhenWhereItLeadsIsConfigured) {
    struct Control {
        const char* what;
        std::function<bool()> shown;
    };
    const Control controls[] = {
        {"the main menu's Share icon",
         [] {
             showMenu(4);
             return shows(BUTTON_SHARE);
         }},
        {"the main menu's Rate icon",
         [] {
             showMenu(4);
             return shows(BUTTON_RATE);
         }},
        {"the rate prompt and its Rate button",
         [] {
             showMenu(10);
             bool shown = engine::runtime().stage().top()->findByName("myRate") != nullptr;
             myRate::cleanUp();
             return shown;
         }},
        {"the login menu's Facebook login",
         [] {
             go(SCENE_LOGIN_MENU);
             return shows("facebook");
         }},
        {"the share screen's Facebook icon",
         [] {
             go(SCENE_SOCIAL);
             return shows("images/icons/facebook.png");
         }},
        {"the share screen's invitation",
         [] {
             go(SCENE_SOCIAL);
             return shows("images/buttons/fbInvite.png");
         }},
        {"the quick-game result's Share icon",
         [] {
             go(SCENE_DECLARE_OFFLINE);
             advance(1500);
             return shows(BUTTON_SHARE);
         }},
    };
    for (bool configured : {false, true}) {
        config = testConfig(configured ? CONFIGURED_ADDRESSES : std::vector<std::string>{});
        for (const auto& control : controls)
            EXPECT_EQ(control.shown(), configured)
                << control.what << (configured ? ", configured" : ", out of the box");
    }
}

TEST_F(ConfiguredControls, OutOfTheBoxTheIconBarClosesUpAndTheLoginMenuOffersTheOwnAccount) {
    showMenu(4);
    const std::vector<std::string> icons = {BUTTON_SETTINGS, BUTTON_INFO, BUTTON_ACHIEVEMENTS,
                                            BUTTON_MORE_FREE_GAMES};
    ASSERT_EQ(menuIcons(), icons);
    for (size_t place = 0; place < icons.size(); ++place) {
        auto icon = view().findByName(icons[place]);
        ASSERT_TRUE(icon) << icons[place];
        EXPECT_NEAR(icon->x, 960 - 60 - menuIconStep(4) * static_cast<double>(place), 1e-9);
    }

    go(SCENE_LOGIN_MENU);
    advance(1500); // grown in
    auto own = view().findByName("custom");
    ASSERT_TRUE(own);
    EXPECT_DOUBLE_EQ(centre(*own).x, 960 / 2);
    land(SCENE_LOGIN_CUSTOM);
    tap(*own);
    advance(600);
    EXPECT_EQ(current(), SCENE_LOGIN_CUSTOM);
}

} // namespace
