// The settings screen: its controls change the settings at once, and leaving saves them only
// when something changed.

#include "hub_fixture.h"

#include "engine/fx/bitmap_text.h"
#include "engine/ui/controls.h"
#include "engine/ui/scroll_view.h"
#include "storage/db.h"
#include "storage/mirrors.h"

namespace {

class SettingsTest : public HubTest {
  protected:
    void SetUp() override {
        HubTest::SetUp();
        // The menu becomes a landing, so leaving the settings leads to a plain scene whose own
        // delayed build and particles cannot interfere.
        land(SCENE_MAIN_MENU);
        go(SCENE_SETTINGS);
    }

    static bool savingShown() {
        // Looks only at the direct children of the stage's top layer, and casts each one because
        // the notice is a bitmap text and not an ordinary text object.
        for (const auto& child : engine::runtime().stage().top()->children())
            if (auto* text = dynamic_cast<engine::fx::BitmapText*>(child.get()))
                if (text->text() == "SAVING") return true;
        return false;
    }
    // The settings as the database holds them.
    static std::vector<int> stored() {
        // Closing, reopening and reading the rows overwrites the settings in memory, so what is
        // returned comes from the database. Call it last, once the values in memory have been
        // checked.
        closeDB();
        openDB();
        readSettings();
        return {settings[SETTINGS_MUTE_ALL], settings[SETTINGS_MUTE_MUSIC],
                settings[SETTINGS_CARD_PRECISION]};
    }
    // Taps 20 to the right of the control's origin on the stage, which is taken to lie on the
    // switch and not on its label.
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
        // The track is 0.3 of the screen's width, 288 on a screen 960 wide. The touch has to begin
        // on the knob, so its start follows from the current value: at 70 it lies 201.6 right of
        // the track's left end. Moving along by 0.37 ends the drag at 106.56.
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
    // SQLite counts the rows changed since the connection was opened, so an equal count before and
    // after shows that leaving wrote nothing, not even the same values again.
    int changesBefore = sqlite3_total_changes(db);
    tap(view(), "back");
    EXPECT_EQ(current(), SCENE_MAIN_MENU);
    EXPECT_FALSE(savingShown());
    EXPECT_EQ(sqlite3_total_changes(db), changesBefore);
}

TEST_F(SettingsTest, ASwitchChangesTheSettingAtOnceAndIsSavedOnLeaving) {
    toggle(LBL_SETTINGS_MUTE_MUSIC);
    EXPECT_EQ(settings[SETTINGS_MUTE_MUSIC], 1);
    // Leaves by the back key where the other tests tap the button, so both ways out are shown to
    // save.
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
    // The value is back where it began, yet the notice appears: what counts is that a control was
    // used, not a comparison with the stored rows.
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
    // Each position goes to the nearest ten: 37 to 40, 4 to 0, 96 to 100 and 57 to 60. The drags
    // build on one another, each starting at the knob's last place, and only the final 60 is
    // stored.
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

// A window taller than the rows need at 960 x 640 leaves nothing to scroll; a taller one gives
// the rows a slider, which the wheel moves with them.
TEST_F(SettingsTest, TheWheelScrollsTheRowsAndTheSliderOnlyWhenThereIsSomethingToScroll) {
    auto rows = [] {
        return dynamic_cast<engine::ui::ScrollView*>(view().findByName("rows").get());
    };
    auto overRows = [] { engine::runtime().wheel(480, 400, -1); };
    ASSERT_TRUE(rows());
    EXPECT_FALSE(view().findByName("scroller")) << "a slider that would move nothing";
    overRows();
    advance(1000);
    EXPECT_EQ(rows()->contentY(), 0);

    // 1600 pixels high: 480 units of band above and below the content, rows a pitch of 296
    // apart, and 214 units to scroll.
    engine::runtime().resize(960, 1600);
    go(SCENE_SETTINGS);
    auto* scroller = dynamic_cast<engine::ui::Slider*>(view().findByName("scroller").get());
    ASSERT_TRUE(scroller);
    const double range = 150 + 4 * (1600 - 120) / 5.0 - 640 - 480;
    overRows();
    advance(100);
    const double gliding = rows()->contentY();
    advance(1000);
    EXPECT_LT(rows()->contentY(), gliding) << "a notch throws the rows, which glide on";
    EXPECT_GT(rows()->contentY(), -range);
    EXPECT_EQ(scroller->value(), std::round(-rows()->contentY()));
    for (int notch = 0; notch < 5; ++notch)
        overRows();
    advance(3000);
    EXPECT_EQ(rows()->contentY(), -range) << "no further than the last row";
    EXPECT_EQ(scroller->value(), range);
    engine::runtime().wheel(480, 400, 6);
    advance(3000);
    EXPECT_EQ(rows()->contentY(), 0);
    EXPECT_EQ(scroller->value(), 0);
    // The slider still moves the rows itself.
    auto p = scroller->contentPosition();
    engine::runtime().touch(engine::TouchPhase::Began, p.x, p.y);
    engine::runtime().touch(engine::TouchPhase::Moved, p.x, p.y + 2000);
    engine::runtime().touch(engine::TouchPhase::Ended, p.x, p.y + 2000);
    EXPECT_EQ(rows()->contentY(), -range);
}

} // namespace
