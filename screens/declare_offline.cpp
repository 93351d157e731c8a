#include "screens/declare_offline.h"

#include "app/pressable.h"

#include "accounts/my_facebook.h"
#include "accounts/session.h"
#include "app/back_key.h"
#include "app/constants.h"
#include "app/flags.h"
#include "app/globals.h"
#include "app/message_box.h"
#include "app/screen_kit.h"
#include "app/screen_kit_setup.h"
#include "app/shared.h"
#include "app/sound.h"
#include "screens/daily_deal.h"
#include "screens/deal_chooser.h"

#include <algorithm>

namespace {

constexpr engine::Millis LEAVE_FADE_MS = 250;
constexpr engine::Millis BACK_FADE_MS = 300;
constexpr engine::Millis LOGIN_FADE_MS = 500;
constexpr double ROW_SIZE = 70;
constexpr double ROW_STEP = 82;
constexpr double COLUMN_GAP = 30;
constexpr double BUTTON_W = 240, BUTTON_H = 80;
constexpr double ICON_SIZE = 90;
constexpr double ICON_OFFSET = 55;

void go(const std::string& scene, engine::Millis time) {
    engine::scenes().gotoScene(scene, {ANIM_FADE, time, {}});
}

// The score board once the player is known; the login screens first otherwise.
void openScoreLeaderboard() {
    if (!isNetworkOn()) {
        msgBox(LEADERBOARD, NO_NET + "?", OK);
        return;
    }
    Global.actionAfterLogin = 7;
    Global.loginScene = SCENE_DECLARE_OFFLINE;
    showLoading();
    parseCheckSession(
        [] {
            afterLogin();
            // A leaderboard that could not be opened leaves this screen up: nothing would
            // ever take the overlay away from over it.
            if (engine::scenes().currentName() == SCENE_DECLARE_OFFLINE) removeLoading();
        },
        [] {
            removeLoading();
            go(noFacebook ? SCENE_LOGIN_CUSTOM : SCENE_LOGIN_MENU, LOGIN_FADE_MS);
        });
}

// Points minus seconds, never below 0.
int declaredScore(int points, int seconds) {
    return std::max(points - seconds, 0);
}

} // namespace

void DeclareOffline::create(engine::Group& screen, const engine::SceneParams&) {
    androidKeyInit([] { go(SCENE_MAIN_MENU, BACK_FADE_MS); });
    double w = Global.screenWidth, h = Global.screenHeight;
    for (const char* picture : {"images/tables/menu.jpg", "images/tables/menu2.png"}) {
        auto image = screen.add<engine::Image>(picture, w, h);
        image->x = w / 2;
        image->y = h / 2;
    }
    addResultRows(screen);

    // The top corners of the physical screen, a little inside.
    double top = 20 + BUTTON_H / 2 - Global.visakY;
    double side = 20 + BUTTON_W / 2 - Global.visakX;
    addControl(screen, "images/buttons/mainMenu.png", BUTTON_W, BUTTON_H, side, top,
               [] { go(SCENE_MAIN_MENU, LEAVE_FADE_MS); });
    addControl(screen, "images/buttons/playAgain.png", BUTTON_W, BUTTON_H, w - side, top,
               [] { go(SCENE_GAME, LEAVE_FADE_MS); });
    // After the day's deal, between the two: whether it went on the day's board.
    addDailyResultCaption(screen, w / 2, top, w - 2 * (side + BUTTON_W / 2 + 20));
    // In the bottom corners: a deal by its number on the left, this deal again on the right.
    double dealRow = h - 20 - DEAL_ROW_HEIGHT / 2 + Global.visakY;
    addDealChooser(screen, 20 + DEAL_CHOOSER_WIDTH / 2 - Global.visakX, dealRow);
    addReplayDealButton(screen, w - 20 - REPLAY_DEAL_WIDTH / 2 + Global.visakX, dealRow);

    if (!noOnline) {
        double iconY = h - 20 - ICON_SIZE / 2 + Global.visakY;
        // Every share links to the game's page: without one there is nothing to share.
        bool share = !noFacebook && !shareLink().empty();
        double offset = share ? ICON_OFFSET : 0;
        addControl(screen, BUTTON_ACHIEVEMENTS, ICON_SIZE, ICON_SIZE, w / 2 - offset, iconY,
                   openScoreLeaderboard);
        if (share)
            addControl(screen, BUTTON_SHARE, ICON_SIZE, ICON_SIZE, w / 2 + offset, iconY,
                       [] { go(SCENE_SOCIAL, LEAVE_FADE_MS); });
    }
    playMenuMusic();
}

void DeclareOffline::enter(const engine::SceneParams&) {
    isCreateScene = false;
    engine::scenes().removeHidden();
}

void DeclareOffline::exit() {
    clearLocalTransitionsStash(stash_);
}

void DeclareOffline::addResultRows(engine::Group& screen) {
    double w = Global.screenWidth, h = Global.screenHeight;
    // Inside the board of menu2.png, whose middle lies a little below the screen's.
    double labelX = w * 0.215, valueX = w * 0.785;
    struct Row {
        const char* label;
        std::string value;
    };
    // Appended, not "-" + text: GCC 12 warns falsely of overlapping copies (-Wrestrict) there.
    std::string time = "-";
    time += std::to_string(gameTime);
    const Row rows[] = {{"POINTS", std::to_string(gamePoints)},
                        {"TIME", time},
                        {"SCORE", std::to_string(declaredScore(gamePoints, gameTime))}};
    std::vector<std::shared_ptr<engine::Text>> texts;
    double labelWidth = 0, valueWidth = 0;
    double y = h / 2 + 15 - ROW_STEP;
    for (const auto& row : rows) {
        auto label = createText(&screen, row.label, ROW_SIZE, FONT7, labelX, y, Align::Left, "W");
        auto value = createText(&screen, row.value, ROW_SIZE, FONT7, valueX, y, Align::Right, "O");
        labelWidth = std::max(labelWidth, label->width * label->xScale);
        valueWidth = std::max(valueWidth, value->width * value->xScale);
        texts.insert(texts.end(), {label, value});
        y += ROW_STEP;
    }
    // On a narrow screen, or with a long number, the columns would run into each other.
    double fit = (valueX - labelX - COLUMN_GAP) / (labelWidth + valueWidth);
    if (fit < 1)
        for (auto& text : texts) {
            text->xScale *= fit;
            text->yScale *= fit;
        }
}

// A picture that takes the touch focus on press, comes to the front with a click, and acts on
// release while it still holds the focus.
void DeclareOffline::addControl(engine::Group& screen, const std::string& image, double width,
                                double height, double x, double y, std::function<void()> action) {
    auto control =
        createPictureButton(stash_, &screen, {}, image, width, height, x, y, {{}, false, {}, 500});
    // Here a press brings the control to the front rather than shrinking it.
    makePressable(*control, Sound.sndClick[1], std::move(action), {}, {false, true});
}
