// The settings screen: its controls change the settings at once, and leaving saves them only
// when something changed.

#include "hub_fixture.h"

#include "engine/fx/bitmap_text.h"
#include "engine/ui/controls.h"
#include "storage/db.h"
#include "storage/mirrors.h"

namespace {

class SettingsTest : public HubTest {
  protected:
    void SetUp() override {
        HubTest::SetUp();
        land(SCENE_MAIN_MENU);
        go(SCENE_SETTINGS);
    }

    static bool savingShown() {
        for (const auto& child : engine::runtime().stage().top()->children())
            if (auto* text = dynamic_cast<engine::fx::BitmapText*>(child.get()))
                if (text->text() == "SAVING") return true;
        return false;
    }
    // The settings as the database holds them.
    static std::vector<int> stored() {
        closeDB();
        openDB();
        readSettings();
        return {settings[SETTINGS_MUTE_ALL], settings[SETTINGS_MUTE_MUSIC],
                settings[SETTINGS_CARD_PRECISION]};
    }
    static void toggle(const std::string& label) {
        auto control = view().findByName(label);
        ASSERT_TRUE(control) << label;
        auto p = control->contentPosition();
        engine::runtime().tap(p.x + 20, p.y);
    }
    static engine::ui::Slider& precision() {
        return static_cast<engine::ui::Slider&>(*view().findByName(LBL_SETTINGS_CARD_PRECISION));
    }
    // Drags the precision knob to `along` (0 to 1) of the track.
    static void dragPrecision(double along) {
        auto& slider = precision();
        auto p = slider.contentPosition();
        double at = p.x + slider.value() / 100 * 0.3 * Global.screenWidth;
        engine::runtime().touch(engine::TouchPhase::Began, at, p.y);
        engine::runtime().touch(engine::TouchPhase::Moved, p.x + along * 0.3 * Global.screenWidth,
                                p.y);
        engine::runtime().touch(engine::TouchPhase::Ended, p.x + along * 0.3 * Global.screenWidth,
                                p.y);
    }
};

TEST_F(SettingsTest, RowsShowTheStoredSettings) {
    EXPECT_TRUE(hasText(view(), "SETTINGS"));
    EXPECT_TRUE(hasText(view(), LBL_SETTINGS_MUTE_ALL));
    EXPECT_TRUE(hasText(view(), LBL_SETTINGS_MUTE_MUSIC));
    EXPECT_TRUE(hasText(view(), LBL_SETTINGS_CARD_PRECISION + ": 70%"));
    auto& muteAll = static_cast<engine::ui::Switch&>(*view().findByName(LBL_SETTINGS_MUTE_ALL));
    EXPECT_FALSE(muteAll.isOn());
    EXPECT_EQ(precision().value(), 70);
    // Rows a pitch of (640 - 120) / 5 apart from y 150, controls right of the middle.
    auto& music = *view().findByName(LBL_SETTINGS_MUTE_MUSIC);
    EXPECT_EQ(muteAll.y, 150);
    EXPECT_EQ(music.y, 254);
    EXPECT_EQ(precision().y, 358);
    auto& undo =
        static_cast<engine::ui::Switch&>(*view().findByName(LBL_SETTINGS_UNDO_QUICK_GAMES));
    EXPECT_EQ(undo.y, 566);
    EXPECT_TRUE(undo.isOn());
    EXPECT_EQ(muteAll.x, 960 / 2 + 80);
}

TEST_F(SettingsTest, LeavingWithoutAChangeWritesNothing) {
    int changesBefore = sqlite3_total_changes(db);
    tap(view(), "back");
    EXPECT_EQ(current(), SCENE_MAIN_MENU);
    EXPECT_FALSE(savingShown());
    EXPECT_EQ(sqlite3_total_changes(db), changesBefore);
}

TEST_F(SettingsTest, ASwitchChangesTheSettingAtOnceAndIsSavedOnLeaving) {
    toggle(LBL_SETTINGS_MUTE_MUSIC);
    EXPECT_EQ(settings[SETTINGS_MUTE_MUSIC], 1);
    backKey();
    EXPECT_EQ(current(), SCENE_MAIN_MENU);
    EXPECT_TRUE(savingShown());
    EXPECT_EQ(stored(), (std::vector<int>{0, 1, 70}));
}

TEST_F(SettingsTest, SwitchingOnAndOffAgainStillCountsAsAChange) {
    toggle(LBL_SETTINGS_MUTE_ALL);
    EXPECT_EQ(settings[SETTINGS_MUTE_ALL], 1);
    toggle(LBL_SETTINGS_MUTE_ALL);
    EXPECT_EQ(settings[SETTINGS_MUTE_ALL], 0);
    tap(view(), "back");
    EXPECT_TRUE(savingShown());
    EXPECT_EQ(stored(), (std::vector<int>{0, 0, 70}));
}

TEST_F(SettingsTest, EachChangeIsStoredAsItIsMadeSoClosingTheProgramOnTheScreenKeepsIt) {
    struct Case {
        const char* change;
        std::function<void()> make;
        std::vector<int> stored;
    };
    const Case cases[] = {
        {"mute all", [] { toggle(LBL_SETTINGS_MUTE_ALL); }, {1, 0, 70}},
        {"mute music", [] { toggle(LBL_SETTINGS_MUTE_MUSIC); }, {1, 1, 70}},
        {"card precision", [] { dragPrecision(0.37); }, {1, 1, 40}},
    };
    for (const auto& c : cases) {
        c.make();
        EXPECT_EQ(stored(), c.stored) << c.change;
        EXPECT_EQ(current(), SCENE_SETTINGS);
    }
    // The program closes with the screen still showing.
    engine::runtime().sendSystemEvent(engine::SystemEvent::Exit);
    EXPECT_EQ(stored(), (std::vector<int>{1, 1, 40}));
}

TEST_F(SettingsTest, ThePrecisionSliderTakesOnlyMultiplesOfTen) {
    const std::pair<double, int> drags[] = {{0.37, 40}, {0.04, 0}, {0.96, 100}, {0.57, 60}};
    for (const auto& [along, value] : drags) {
        dragPrecision(along);
        EXPECT_EQ(settings[SETTINGS_CARD_PRECISION], value) << along;
        EXPECT_TRUE(
            hasText(view(), LBL_SETTINGS_CARD_PRECISION + ": " + std::to_string(value) + "%"))
            << along;
    }
    tap(view(), "back");
    EXPECT_EQ(stored(), (std::vector<int>{0, 0, 60}));
}

} // namespace
