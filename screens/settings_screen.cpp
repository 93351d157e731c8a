#include "screens/settings_screen.h"

#include "app/back_key.h"
#include "app/constants.h"
#include "app/globals.h"
#include "app/header_bar.h"
#include "app/screen_kit.h"
#include "app/shared.h"
#include "storage/mirrors.h"
#include "storage/rows.h"

#include <algorithm>

namespace {

constexpr engine::Millis LEAVE_FADE_MS = 300;
constexpr double CONTROL_SCALE = 2;
constexpr double SWITCH_WIDTH = 400;
constexpr double FIRST_ROW_Y = 150;
constexpr double PRECISION_STEP = 10;
constexpr double SCROLLER_INSET = 30;
// Kept in the scene's parameters, so the screen built anew for a resized window still knows.
const std::string CHANGED = "changed";

std::string precisionLabel(int value) {
    return LBL_SETTINGS_CARD_PRECISION + ": " + std::to_string(value) + "%";
}

} // namespace

void SettingsScreen::create(engine::Group& screen, const engine::SceneParams& given) {
    androidKeyInit([this] { leave(); });
    changed_ = engine::param(given, CHANGED, false);
    double visibleHeight = Global.screenHeight + 2 * Global.visakY;
    double pitch = (visibleHeight - 120) / 5;

    // The rows scroll in the visible area below the header: by the slider along the right edge,
    // and by a drag or the wheel anywhere over them, with the glide of every list.
    double top = HEADER_HEIGHT - Global.visakY;
    double windowHeight = Global.screenHeight + Global.visakY - top;
    // Rows that fit on the screen leave nothing to scroll.
    double scrollRange = std::max(0.0, FIRST_ROW_Y + 4 * pitch - 640 - Global.visakY);
    engine::ui::ScrollViewOptions viewOptions;
    viewOptions.width = Global.screenWidth + 2 * Global.visakX;
    viewOptions.height = windowHeight;
    viewOptions.scrollHeight = windowHeight + scrollRange;
    auto rowView = screen.add<engine::ui::ScrollView>(viewOptions);
    rowView->name = "rows";
    rowView->x = -Global.visakX;
    rowView->y = top;
    // The rows keep the screen's coordinates: the view's window starts at `top`.
    auto rows = rowView->content().add<engine::Group>();
    rows->x = Global.visakX;
    rows->y = -top;
    addSwitchRow(*rows, FIRST_ROW_Y, LBL_SETTINGS_MUTE_ALL, SETTINGS_MUTE_ALL);
    addSwitchRow(*rows, FIRST_ROW_Y + pitch, LBL_SETTINGS_MUTE_MUSIC, SETTINGS_MUTE_MUSIC);
    addPrecisionRow(*rows, FIRST_ROW_Y + 2 * pitch);
    addSwitchRow(*rows, FIRST_ROW_Y + 3 * pitch, LBL_SETTINGS_WINNABLE_ONLY,
                 SETTINGS_WINNABLE_ONLY);
    addSwitchRow(*rows, FIRST_ROW_Y + 4 * pitch, LBL_SETTINGS_UNDO_QUICK_GAMES,
                 SETTINGS_UNDO_QUICK_GAMES);
    if (scrollRange > 0) addRowScroller(screen, *rowView, scrollRange);

    addHeaderBar(screen, "SETTINGS");
    screen.insert(createBtnBack([this] { leave(); }));
}

void SettingsScreen::enter(const engine::SceneParams&) {
    isCreateScene = false;
    engine::scenes().removeHidden();
}

void SettingsScreen::addSwitchRow(engine::Group& rows, double y, const std::string& label,
                                  int setting) {
    double w = Global.screenWidth;
    engine::ui::makeLabel(rows, w / 2 - 400, y, {label, CONTROL_SCALE});
    auto control =
        rows.add<engine::ui::Switch>(SWITCH_WIDTH, settings[setting] == 1, CONTROL_SCALE);
    control->name = label;
    control->x = w / 2 + 80;
    control->y = y;
    control->onChange = [this, setting](bool on) {
        settings[setting] = on ? 1 : 0;
        changed();
    };
}

void SettingsScreen::addPrecisionRow(engine::Group& rows, double y) {
    double w = Global.screenWidth;
    int stored = settings[SETTINGS_CARD_PRECISION];
    auto label =
        engine::ui::makeLabel(rows, w / 2 - 400, y, {precisionLabel(stored), CONTROL_SCALE});
    engine::ui::SliderOptions options;
    options.length = 0.3 * w;
    options.maximum = 100;
    options.step = PRECISION_STEP;
    options.value = stored;
    options.scale = CONTROL_SCALE;
    auto slider = rows.add<engine::ui::Slider>(options);
    slider->name = LBL_SETTINGS_CARD_PRECISION;
    slider->x = w / 2 + 80;
    slider->y = y;
    std::weak_ptr<engine::Text> weakLabel = label;
    slider->onChange = [this, weakLabel](double value) {
        int precision = static_cast<int>(value);
        settings[SETTINGS_CARD_PRECISION] = precision;
        if (auto shown = weakLabel.lock()) shown->setText(precisionLabel(precision));
        changed();
    };
}

// A vertical slider along the right edge, shown only when there is something to scroll: moving
// it to v places the rows at -v, and it follows the rows however else they move.
void SettingsScreen::addRowScroller(engine::Group& screen, engine::ui::ScrollView& rows,
                                    double scrollRange) {
    double top = HEADER_HEIGHT - Global.visakY;
    double bottom = Global.screenHeight + Global.visakY;
    engine::ui::SliderOptions options;
    options.vertical = true;
    options.length = bottom - top - 2 * SCROLLER_INSET;
    options.step = 1;
    options.maximum = scrollRange;
    options.scale = CONTROL_SCALE;
    auto scroller = screen.add<engine::ui::Slider>(options);
    scroller->name = "scroller";
    scroller->x = Global.screenWidth + Global.visakX - SCROLLER_INSET;
    // The knob's middle runs along the track: it starts below the header, not under it.
    scroller->y = top + SCROLLER_INSET;
    engine::ui::ScrollView* moved = &rows;
    engine::Weak<engine::ui::Slider> knob = scroller;
    scroller->onChange = [moved](double value) { moved->scrollTo(-value, 0); };
    rows.onScroll = [knob](double offset) {
        if (auto shown = knob.lock()) shown->setValue(-offset);
    };
}

// Stored at once: the program may be closed while the screen shows.
void SettingsScreen::changed() {
    changed_ = true;
    createdWith[CHANGED] = true;
    updateSettings();
}

void SettingsScreen::leave() {
    // The back button and the back key may both fire before the fade ends.
    if (leaving_) return;
    leaving_ = true;
    if (changed_) {
        logEvent("Change Settings");
        printSaving();
    }
    engine::scenes().gotoScene(SCENE_MAIN_MENU, {ANIM_FADE, LEAVE_FADE_MS, {}});
}
