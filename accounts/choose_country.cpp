#include "accounts/choose_country.h"

#include "accounts/account_requests.h"
#include "accounts/screen_frame.h"
#include "accounts/session.h"
#include "app/back_key.h"
#include "app/constants.h"
#include "app/country.h"
#include "app/globals.h"
#include "app/header_bar.h"
#include "app/message_box.h"
#include "app/screen_kit.h"
#include "app/screen_kit_setup.h"
#include "app/shared.h"
#include "app/sound.h"
#include "online/open_leaderboard.h"

#include "engine/runtime.h"

namespace {

// Stored when the player goes back without choosing. The account form sends the same number from a
// constant of its own, so the two must change together.
constexpr int UNKNOWN_COUNTRY = 197;
constexpr double LIST_TOP = 100;
constexpr double ROW_STEP = 30;
constexpr double FLAG_W = 80, FLAG_H = 48;
constexpr double NAME_SIZE = 45;
constexpr double NAME_MAX_WIDTH = 320;
constexpr engine::Millis SLIDE_MS = 1000;
constexpr engine::Millis LEAVE_FADE_MS = 300;

// On to where the login was headed: a leaderboard, or the challenge lobby.
void leave() {
    // A refused session has logged the player out and led on already.
    if (!me.username) return;
    if (auto board = boardAfterLogin(Global.actionAfterLogin))
        openLeaderboard(*board);
    else
        engine::scenes().gotoScene(SCENE_CHALLENGE_MODE, {ANIM_FADE, LEAVE_FADE_MS, {}});
}

// The script title's tails would run through the hint below it in the header: the title is
// shrunk, its top kept, until it ends above the hint.
void keepTitleAbove(engine::Group& bar, const engine::Text& hint) {
    double hx0, hy0, hx1, hy1;
    hint.localBounds(hx0, hy0, hx1, hy1);
    for (const auto& child : bar.children()) {
        if (child->kind() != engine::DisplayObject::Kind::Text) continue;
        double x0, y0, x1, y1;
        child->localBounds(x0, y0, x1, y1);
        if (y1 <= hy0 || y1 <= y0) return;
        const double fit = (hy0 - y0) / (y1 - y0);
        child->xScale *= fit;
        child->yScale *= fit;
        child->y = y0 + (child->y - y0) * fit;
        return;
    }
}

// True for UNKNOWN_COUNTRY too, which is why a second press of back can leave.
bool hasCountry() {
    return me.country.has_value();
}

} // namespace

std::string flagImage(int countryID) {
    return "images/flags/" + std::to_string(countryID) + JPG;
}

void ChooseCountry::create(engine::Group& screen, const engine::SceneParams&) {
    view_ = &screen;
    androidKeyInit(leave);
    auto bar = addHeaderBar(screen, "Choose country");
    auto hint = createText(&screen, "tap on flag to choose", 25, FONT7, Global.screenWidth / 2,
                           87 - Global.visakY, Align::Center, "W");
    keepTitleAbove(*bar, *hint);
    addBackButton();
    showLoading();
}

void ChooseCountry::enter(const engine::SceneParams&) {
    isCreateScene = false;
    engine::scenes().removeHidden();
    double w = Global.screenWidth;
    engine::ui::ScrollViewOptions options;
    options.width = w;
    options.height = Global.screenHeight - LIST_TOP;
    options.friction = 0.99;
    // Rows crossing the window's top would lie over the header, its title and back button.
    options.cullPartial = true;
    options.scrollHeight = country.size() * ROW_STEP + 50;
    list_ = view_->add<engine::ui::ScrollView>(options);
    list_->y = LIST_TOP;
    addRow(1, w / 2 - 140, w / 2 - 40, 30);
    for (int i = 2; i <= country.size(); i += 2) {
        double y = 60 + ROW_STEP * (i - 1);
        addRow(i, 38, 130, y);
        if (i + 1 <= country.size()) addRow(i + 1, w / 2 + 38, w / 2 + 130, y);
    }
    // In from the left, and only then may the player choose.
    list_->x = -w - Global.visakX;
    tweens_.keep(engine::tweenTo(
        list_, {{{engine::Prop::X, 0}}, SLIDE_MS, 0, engine::Easing::InOutQuad, [this] {
                    slidIn_ = true;
                    removeLoading();
                }}));
}

void ChooseCountry::exit() {
    clearLocalTransitionsStash(tweens_);
    // Left before the list came in: the overlay would stay over the next screen.
    if (!slidIn_) removeLoading();
}

// `row` counts from 1, like the index into `country`. flagX and nameX are left edges, y is the
// middle of the row.
void ChooseCountry::addRow(int row, double flagX, double nameX, double y) {
    engine::Group& content = list_->content();
    const Country& entry = country[row];
    auto flag = content.add<engine::Image>(flagImage(entry.id), FLAG_W, FLAG_H);
    flag->name = "flag " + std::to_string(entry.id);
    anchor::CenterLeft(*flag);
    flag->x = flagX;
    flag->y = y;
    auto name = createText(&content, entry.name, NAME_SIZE, FONT7, nameX, y, Align::Left, "W");
    // Too long a name is squeezed in width only: one 400 wide gets the scale 0.8 and fits into
    // 320.
    if (name->width * name->xScale > NAME_MAX_WIDTH) name->xScale = NAME_MAX_WIDTH / name->width;

    engine::ui::ScrollView* list = list_.get();
    // Raw pointers, because a shared pointer to the flag inside the flag's own listener would keep
    // it alive for good.
    engine::Image* self = flag.get();
    int id = entry.id;
    flag->addTouchListener([this, list, self, id](engine::TouchEvent& event) {
        engine::Stage& stage = engine::runtime().stage();
        bool focused = stage.focus().get() == self;
        switch (event.phase) {
        case engine::TouchPhase::Began:
            stage.setFocus(self->shared_from_this());
            return true;
        case engine::TouchPhase::Moved:
            // Moves are offered to the list so that a drag can scroll; the end of a touch chooses
            // only if the flag still has the focus.
            if (focused) list->handOver(event);
            return focused;
        case engine::TouchPhase::Ended:
            if (!focused) return false;
            stage.setFocus(nullptr);
            playSound(Sound.sndClick[1]);
            choose(id);
            return true;
        case engine::TouchPhase::Cancelled:
            if (focused) stage.setFocus(nullptr);
            return focused;
        }
        return false;
    });
}

// Without a connection nothing changes and the player can tap again. Otherwise the country is set
// before the session is saved, so the save doesn't wait for the server's answer.
void ChooseCountry::choose(int countryID) {
    if (!isNetworkOn()) {
        msgBox(INFO, NO_NET, OK);
        return;
    }
    me.country = countryID;
    varnoUpdatePlayerCountry(me.id, me.username, me.fbID, countryID, leave);
    parseSessionTokenSave();
}

void ChooseCountry::addBackButton() {
    // The kit's back button sounds its own click.
    view_->insert(createBtnBack([this] { onBackButton(); }));
}

void ChooseCountry::onBackButton() {
    if (hasCountry()) {
        leave();
        return;
    }
    me.country = UNKNOWN_COUNTRY;
    varnoUpdatePlayerCountry(me.id, me.username, me.fbID, UNKNOWN_COUNTRY, leave);
    parseSessionTokenSave();
    // Without a connection nothing was sent and nothing will call back: the screen stays, and
    // a second press of back, the country now set, leaves.
    if (!isNetworkOn()) addBackButton();
}
