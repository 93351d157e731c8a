#include "screens/leaderboard.h"

#include "accounts/session.h"
#include "app/back_key.h"
#include "app/config.h"
#include "app/constants.h"
#include "app/flags.h"
#include "app/globals.h"
#include "app/header_bar.h"
#include "app/pressable.h"
#include "app/screen_kit.h"
#include "app/screen_kit_setup.h"
#include "app/shared.h"
#include "app/sound.h"
#include "online/open_leaderboard.h"
#include "storage/mirrors.h"
#include "storage/rows.h"

#include "engine/fx/bitmap_text.h"
#include "engine/fx/glyph_set.h"
#include "engine/platform/folders.h"
#include "engine/runtime.h"
#include "engine/ui/alert.h"

#include <algorithm>
#include <cctype>

bool isLB_shown = false;

namespace {

constexpr engine::Millis BACK_FADE_MS = 250;
constexpr engine::Millis LOGIN_SLIDE_MS = 500;
constexpr engine::Millis LIST_SCROLL_MS = 600;

constexpr double LEFT_COLUMN = 110; // the mode buttons' side of the list
constexpr double SCOPE_MARGIN = 90; // the scope buttons' side, when they are shown
constexpr double TOGGLE_WIDTH = 250, TOGGLE_HEIGHT = 90;

constexpr double ROW_STEP = 160;
constexpr double LIST_PADDING = 60; // above the first row and below the last
constexpr double TILE_HEIGHT = 145;
constexpr double PLACEHOLDER_SIZE = 122;
constexpr double PICTURE_SIZE = 114;
constexpr double FRAME_SIZE = 148;
constexpr double TEXT_SIZE = 42;
constexpr double NAME_SIZE = 45;
constexpr double NAME_FONT_SIZE = 35; // the player-name glyphs' own size
constexpr double MEDAL_WIDTH = 53, MEDAL_HEIGHT = 73;
constexpr double FLAG_WIDTH = 80, FLAG_HEIGHT = 50;

// Labels of the mode and scope buttons: the current one larger and light green.
constexpr double LABEL_CURRENT = 55, LABEL_OTHER = 45;
constexpr double LABEL_TOUCHED = 65, LABEL_UNTOUCHED = 50;
constexpr double CAPTION_SCALE = 1.15; // a button caption's font size over its size
const engine::Color LABEL_GREEN{153 / 255.0, 1, 153 / 255.0, 1};
const engine::Color LABEL_WHITE{1, 1, 1, 1};
const engine::Color OWN_NAME_GOLD{1, 215 / 255.0, 0, 1};

const std::string FRAME = "images/rest/frame.png";
const std::string HELP_PAGE = "html/leaderboards";
const std::string SERVER_DOWN = "The server is currently down.\nPlease try again later.";

void setLabel(engine::Group& button, double size, const engine::Color& colour) {
    auto label = std::static_pointer_cast<engine::Text>(button.child(1));
    label->fontSize = CAPTION_SCALE * size;
    label->color = colour;
    label->measure();
    // A long caption at the larger size is narrowed to stay on its button, clear of its rounded
    // ends (about half the button's height each).
    double room = TOGGLE_WIDTH - TOGGLE_HEIGHT;
    label->setScale(label->width > room ? room / label->width : 1);
    engine::runtime().invalidate();
}

// A player's name in the name glyphs; a name with a letter they lack (an accent, a sign, CJK) is
// written in the text face instead, which finds an installed face for every letter.
void addName(engine::Group& row, const std::string& playerName, double left, double room,
             bool own) {
    std::shared_ptr<engine::DisplayObject> name;
    if (engine::fx::drawsWhole(FONT3, playerName)) {
        auto glyphs =
            row.add<engine::fx::BitmapText>(FONT3, playerName, 0, engine::TextAlign::Left);
        glyphs->setScale(NAME_SIZE / NAME_FONT_SIZE);
        glyphs->shrinkToFit(room);
        name = glyphs;
    } else {
        auto text = createText(&row, playerName, NAME_SIZE, FONT7, left, 32, Align::Left);
        text->shrinkToFit(room);
        name = text;
    }
    name->name = "name";
    name->x = left;
    name->y = 32;
    if (own) name->tint = OWN_NAME_GOLD;
}

// The touched button of a pair grows and turns green, the others shrink back to white.
template <class Toggles> void markTouched(const Toggles& toggles, int touched) {
    for (const auto& toggle : toggles) {
        bool isTouched = toggle.value == touched;
        setLabel(*toggle.button, isTouched ? LABEL_TOUCHED : LABEL_UNTOUCHED,
                 isTouched ? LABEL_GREEN : LABEL_WHITE);
    }
}

// Facebook ids are numbers; anything else from the wire never reaches a URL or a file name.
bool isFacebookId(const std::string& id) {
    // The empty test is needed because all_of is true for an empty range. The characters are taken
    // as unsigned char because isdigit is undefined for negative values, which plain char can give
    // for bytes above 127.
    return !id.empty() &&
           std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

void showError(const std::string& title, const std::string& message) {
    engine::ui::showAlert(title, message, {OK});
}

} // namespace

void Leaderboard::create(engine::Group& screen, const engine::SceneParams& params) {
    androidKeyInit([this] { back(); });
    // Create runs before the scene manager makes this scene current: the current one is the
    // scene being left.
    previousScene_ = engine::scenes().currentName();
    isLB_shown = true;
    alive_ = std::make_shared<bool>(true);

    std::string title = engine::param<std::string>(params, "title", LEADERBOARD);
    board_ = engine::param<int>(params, "leaderboardID", Global.leaderboard);

    bool loggedIn = me.username.has_value();
    if (loggedIn) {
        mode_ = LB_MY_POSITION;
    } else {
        mode_ = LB_TOP_20;
        world = true;
    }
    rightMargin_ = loggedIn ? SCOPE_MARGIN : 0;

    double listTop = HEADER_HEIGHT;
    engine::ui::ScrollViewOptions area;
    area.width = Global.screenWidth - (LEFT_COLUMN - 10) - rightMargin_;
    area.height = Global.screenHeight + Global.visakY - listTop;
    list_ = std::make_shared<engine::ui::ScrollView>(area);
    list_->name = "list";
    list_->x = LEFT_COLUMN - 10;
    list_->y = listTop;
    screen.insert(list_);

    addModeButtons(screen);
    if (loggedIn) addScopeButtons(screen);
    addHeader(screen, title);

    readInfo();
    // Points are a player's: they wait on this device until someone logs in to take them.
    requestPage(loggedIn && board_ != DAILY_BOARD ? info[INFO_POINTS] : 0);
}

void Leaderboard::enter(const engine::SceneParams&) {
    isCreateScene = false;
    engine::scenes().removeHidden();
}

void Leaderboard::exit() {
    isLB_shown = false;
    // Expires the weak copies held by pending answers and downloads, so that they return before
    // using the members cleared below.
    alive_.reset();
    rows_.clear();
    deleteObject(backButton_);
    for (auto& control : controls_)
        deleteObject(control);
    deleteObject(list_);
    backButton_.reset();
    controls_.clear();
    modeButtons_.clear();
    scopeButtons_.clear();
    list_.reset();
}

void Leaderboard::back() {
    // A scene set for the login flow wins over the one that was current at creation; the main menu
    // is the last resort when both give an empty name.
    std::string target = Global.loginScene.value_or(previousScene_);
    if (target.empty()) target = SCENE_MAIN_MENU;
    engine::scenes().gotoScene(target, {ANIM_FADE, BACK_FADE_MS, {}});
}

void Leaderboard::addHeader(engine::Group& screen, const std::string& title) {
    controls_.push_back(addHeaderBar(screen, title, HELP_PAGE, LEADERBOARD));
    backButton_ = createBtnBack([this] { back(); });
    screen.insert(backButton_);
}

std::shared_ptr<engine::Group> Leaderboard::addToggle(engine::Group& screen,
                                                      const std::string& caption, double x,
                                                      double y, double rotation, bool current) {
    auto button = createButtonG(caption, TOGGLE_WIDTH, TOGGLE_HEIGHT, LABEL_OTHER, BUTTON, {},
                                false, rotation);
    button->name = caption;
    button->x = x;
    button->y = y;
    setLabel(*button, current ? LABEL_CURRENT : LABEL_OTHER, current ? LABEL_GREEN : LABEL_WHITE);
    screen.insert(button);
    controls_.push_back(button);
    return button;
}

// Both pairs act at the start of a touch and hold the focus until it ends.
namespace {

void onPressStart(engine::Group& button, std::function<void()> action) {
    // A plain pointer is enough, since the listener belongs to the button it points to; a shared
    // one would make the button own itself and keep it alive. With the focus set, Moved and Ended
    // still reach the button when the finger has slid off it, and Ended or Cancelled must release
    // the focus or later touches would keep going there.
    engine::DisplayObject* self = &button;
    button.addTouchListener([self, action](engine::TouchEvent& event) {
        engine::Stage& stage = engine::runtime().stage();
        bool focused = stage.focus().get() == self;
        switch (event.phase) {
        case engine::TouchPhase::Began:
            stage.setFocus(self->shared_from_this());
            soundEffect("ui", Sound.sndClick[1]);
            action();
            return true;
        case engine::TouchPhase::Moved:
            return focused;
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Cancelled:
            if (focused) stage.setFocus(nullptr);
            return focused;
        }
        return false;
    });
}

} // namespace

void Leaderboard::addModeButtons(engine::Group& screen) {
    double middle = HEADER_HEIGHT + (Global.screenHeight - HEADER_HEIGHT) / 2;
    double x = (LEFT_COLUMN - 10) / 2 - Global.visakX / 2;
    const std::pair<const char*, int> modes[] = {{"My position", LB_MY_POSITION},
                                                 {"Top 20", LB_TOP_20}};
    double y = middle - TOGGLE_WIDTH / 2 - 15;
    for (auto [caption, value] : modes) {
        auto button = addToggle(screen, caption, x, y, 90, value == mode_);
        onPressStart(*button, [this, value = value] { pressMode(value); });
        modeButtons_.push_back({button, value});
        y += TOGGLE_WIDTH + 30;
    }
}

void Leaderboard::addScopeButtons(engine::Group& screen) {
    double middle = HEADER_HEIGHT + (Global.screenHeight - HEADER_HEIGHT) / 2;
    double x = Global.screenWidth - SCOPE_MARGIN / 2 + Global.visakX / 2;
    const std::pair<const char*, bool> scopes[] = {{"World", true}, {"My country", false}};
    double y = middle - TOGGLE_WIDTH / 2 - 15;
    bool current = world.value_or(false);
    for (auto [caption, scope] : scopes) {
        auto button = addToggle(screen, caption, x, y, -90, scope == current);
        onPressStart(*button, [this, scope = scope] { pressScope(scope); });
        scopeButtons_.push_back({button, scope ? 1 : 0});
        y += TOGGLE_WIDTH + 30;
    }
}

void Leaderboard::pressMode(int chosen) {
    download_.cancel();
    // A guest choosing their own position is sent through the session check, and on to a login
    // scene if that fails. No page is requested and the labels stay as they are, since the list on
    // show is still the old one.
    if (chosen == LB_MY_POSITION && !me.username) {
        mode_ = chosen;
        showLoading();
        parseCheckSession(afterLogin, [] {
            removeLoading();
            engine::scenes().gotoScene(noFacebook ? SCENE_LOGIN_CUSTOM : SCENE_LOGIN_MENU,
                                       {ANIM_SLIDE_DOWN, LOGIN_SLIDE_MS, {}});
        });
        return;
    }
    markTouched(modeButtons_, chosen);
    mode_ = chosen;
    requestPage(0);
}

void Leaderboard::pressScope(bool chosenWorld) {
    download_.cancel();
    markTouched(scopeButtons_, chosenWorld ? 1 : 0);
    world = chosenWorld;
    requestPage(0);
}

void Leaderboard::requestPage(int points) {
    LeaderboardQuery query;
    query.player = me.username ? me.id.value_or("0") : "0";
    query.type = mode_;
    query.leaderboardID = board_;
    query.score = points;
    query.playerName = me.username.value_or("");
    query.world = world.value_or(false);
    showLoading(CONNECTING);
    std::weak_ptr<bool> alive = alive_;
    selectLeaderboard(query, [this, alive, points](const LeaderboardAnswer& answer) {
        removeLoading();
        // The server has taken the points whether or not the screen is still there to show it;
        // keeping them would count them twice.
        if (answer.kind == Answer::Accepted && points > 0) {
            info[INFO_POINTS] = 0;
            updateInfo();
        }
        if (alive.expired() || engine::scenes().currentName() != SCENE_LEADERBOARD) return;
        // An upload whose session was refused has logged the player out, with a word of its own.
        if (points > 0 && !me.username) return;
        answered(answer);
    });
}

// Only an accepted answer goes on to replace the rows; each failure shows its message and leaves
// the list on screen as it was.
void Leaderboard::answered(const LeaderboardAnswer& answer) {
    switch (answer.kind) {
    case Answer::TransportFailure:
        return showError(ERROR, NETWORK_ERROR);
    case Answer::Refused:
        return showError(ERROR + " (" + answer.code + ")", TRY_AGAIN);
    case Answer::NotJson:
        return showError(ERROR, SERVER_DOWN);
    case Answer::Accepted:
        break;
    }
    rows_ = answer.rows;
    // An fbID of "0" means there is none, so the player's own id takes its place; drawRow then
    // tests whether the result is numeric before it asks for a picture.
    for (auto& row : rows_)
        if (row.fbID == "0") row.fbID = row.id;
    drawList();
}

void Leaderboard::drawList() {
    list_->content().removeAll();
    int own = 0;
    int place = 0;
    for (int i = 1; i <= static_cast<int>(rows_.size()); ++i) {
        const LeaderboardRow& row = rows_[i - 1];
        if (mode_ == LB_MY_POSITION)
            place = static_cast<int>(row.no);
        else if (i == 1 || row.value != rows_[i - 2].value)
            place = i;
        bool isOwn = me.id && row.id == *me.id;
        if (isOwn && own == 0) own = i;
        drawRow(i, place, isOwn);
    }
    // Around a player without a game of the day the day's board has no rows to show.
    if (rows_.empty() && board_ == DAILY_BOARD && mode_ == LB_MY_POSITION) {
        double width = Global.screenWidth - LEFT_COLUMN - rightMargin_;
        auto empty = createText(&list_->content(), DAILY_BOARD_EMPTY, TEXT_SIZE, FONT7, width / 2,
                                LIST_PADDING + ROW_STEP / 2);
        empty->name = "empty";
        empty->shrinkToFit(width - 40);
    }
    list_->setScrollHeight(2 * LIST_PADDING + ROW_STEP * rows_.size());
    bool toTop = mode_ == LB_TOP_20 || own <= 2;
    list_->scrollTo(toTop ? 0 : -ROW_STEP * own + 2 * ROW_STEP, LIST_SCROLL_MS);
}

std::shared_ptr<engine::Group> Leaderboard::drawRow(int i, int place, bool own) {
    const LeaderboardRow& data = rows_[i - 1];
    double tileWidth = Global.screenWidth - LEFT_COLUMN - rightMargin_;
    double left = -tileWidth / 2, right = tileWidth / 2;

    auto row = list_->content().add<engine::Group>();
    row->name = "row" + std::to_string(i);
    row->x = 5 + tileWidth / 2;
    row->y = LIST_PADDING + ROW_STEP / 2 + ROW_STEP * (i - 1);

    auto tile = row->add<engine::Image>(LEADERBOARDTILE, tileWidth, TILE_HEIGHT);
    tile->name = "tile";
    tile->alpha = own ? 1 : 0.9;

    double pictureX = left + 16 + FRAME_SIZE / 2;
    auto placeholder = row->add<engine::Image>(UNKNOWNPIC, PLACEHOLDER_SIZE, PLACEHOLDER_SIZE);
    placeholder->name = "picture";
    placeholder->x = pictureX;
    if (isFacebookId(data.fbID)) {
        fetchPicture(i, data.fbID, row);
    } else {
        auto frame = row->add<engine::Image>(FRAME, FRAME_SIZE, FRAME_SIZE);
        frame->name = "frame";
        frame->x = pictureX;
    }

    double textLeft = pictureX + FRAME_SIZE / 2 + 20;
    auto placeText = createText(row.get(), std::to_string(place) + ". place", TEXT_SIZE, FONT7,
                                textLeft, -32, Align::Left, "O");
    placeText->name = "place";

    if (place >= 1 && place <= 3) {
        auto medal = row->add<engine::Image>("images/icons/m" + std::to_string(place) + PNG,
                                             MEDAL_WIDTH, MEDAL_HEIGHT);
        medal->name = "medal";
        medal->x = right - 16 - MEDAL_WIDTH / 2;
    }

    double valueRight = right - 90;
    addName(*row, data.name, textLeft, valueRight - FLAG_WIDTH - 20 - textLeft, own);

    std::string prefix = board_ == CHALLENGE_BOARD ? "ELO: " : "score: ";
    auto value = createText(row.get(), prefix + std::to_string(data.value), TEXT_SIZE, FONT7,
                            valueRight, -32, Align::Right);
    value->name = "value";
    // On a narrow screen a long place and a long value would run into each other.
    double placeRight = textLeft + placeText->width * placeText->xScale;
    value->shrinkToFit(valueRight - placeRight - 20);

    auto flag = row->add<engine::Image>("images/flags/" + std::to_string(data.country) + JPG,
                                        FLAG_WIDTH, FLAG_HEIGHT);
    flag->name = "flag";
    flag->x = valueRight - FLAG_WIDTH / 2;
    flag->y = 32;
    return row;
}

// Downloads the picture to a temporary file and adds it, with its frame, over the placeholder of
// the row. The row is held weakly, so a list redrawn in the meantime can let it go.
void Leaderboard::fetchPicture(int i, const std::string& fbID,
                               const std::shared_ptr<engine::Group>& row) {
    // A file per row and player: pictures are kept by their file name once shown.
    auto file =
        engine::pathFor("picFB" + std::to_string(i) + "-" + fbID, engine::Folder::Temporary);
    std::weak_ptr<bool> alive = alive_;
    std::weak_ptr<engine::Group> weakRow = row;
    int mode = mode_;
    download_ = engine::httpDownload(
        *facebookPictureUrl(fbID), file,
        [this, alive, weakRow, mode, file](const engine::HttpResponse& response) {
            // Integer division accepts the whole 2xx range: 204 / 100 is 2, while 302 / 100 is 3
            // and leaves the placeholder in place.
            if (response.failed() || response.status / 100 != 2) return;
            auto shown = weakRow.lock();
            // The mode is compared with the one at the start of the download, so a picture asked
            // for by one list does not land in the other.
            if (!isLB_shown || alive.expired() || mode != mode_ || !shown) return;
            // The lookup finds its object because drawRow adds the placeholder before it calls
            // fetchPicture.
            double x = shown->findByName("picture")->x;
            auto picture = shown->add<engine::Image>(file.string(), PICTURE_SIZE, PICTURE_SIZE);
            picture->name = "facebookPicture";
            picture->x = x;
            auto frame = shown->add<engine::Image>(FRAME, FRAME_SIZE, FRAME_SIZE);
            frame->name = "frame";
            frame->x = x;
        });
}
