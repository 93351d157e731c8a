#include "screens/declare_winner.h"

#include "app/back_key.h"
#include "app/coins.h"
#include "app/config.h"
#include "app/constants.h"
#include "app/globals.h"
#include "app/header_bar.h"
#include "app/screen_kit.h"
#include "app/screen_kit_setup.h"
#include "app/shared.h"
#include "online/challenge_games.h"
#include "online/challenge_requests.h"
#include "storage/paid_wins.h"

#include "engine/fx/bitmap_text.h"
#include "engine/net/http.h"
#include "engine/platform/folders.h"
#include "engine/ui/utf8.h"

#include <algorithm>
#include <cmath>

namespace {

using nlohmann::json;

constexpr engine::Millis BACK_FADE_MS = 300;
constexpr int WIN_COINS = 5;
// Counted from the medal's landing, when the table starts too; its last figures set off after 2500
// ms, so the coins follow them.
constexpr engine::Millis COIN_FLIGHT_DELAY_MS = 4000;

const std::string NO_NAME = "?  ?  ?  ?  ?  ?  ?";
const std::string UNKNOWN_COUNTRY = "197";
const std::string ARROW = "images/rest/arrow.png";
const std::string FRAME = "images/rest/frame.png";
const std::string PICTURE_FILE = "picFBdw";

constexpr std::size_t NAME_LENGTH = 30;
constexpr double NAME_SIZE = 65;
constexpr double NAME_Y = 228;
constexpr double NAME_GAP = 15;
constexpr double FLAG_W = 110, FLAG_H = 69;
constexpr double FLAG_X = 150, FLAG_Y = 300;
// The frame is wider than both pictures: around a fetched one of 114 it leaves (148 - 114) / 2 =
// 17 on each side.
constexpr double FRAME_SIZE = 148, UNKNOWN_SIZE = 122, PICTURE_SIZE = 114;
// Pictures sit this far in from the screen's edges, beyond the end of a squeezed name.
constexpr double PICTURE_EDGE = 100, PICTURE_Y = 270;
constexpr double MEDAL_SIZE = 80;
constexpr double MEDAL_X = 140, MEDAL_Y = 150;

// The table: a line's label in the middle, the player's value ending VALUE_X left of the middle,
// the opponent's beginning VALUE_X right of it.
constexpr double LINE_Y[] = {380, 450, 525};
constexpr double VALUE_X = 150;
constexpr double LABEL_SCALE = 0.42, VALUE_SCALE = 0.45, SMALL_SCALE = 0.25;
constexpr double SMALL_BELOW = 32;
constexpr double LABEL_GAP = 30;
const engine::Color LABEL_GREEN = color(173, 255, 47);
const engine::Color BONUS_GREEN = color(0, 225, 0);
const engine::Color GAIN_GREEN = color(0, 250, 0);
const engine::Color LOSS_RED = color(250, 0, 0);

void backToLobby() {
    engine::scenes().gotoScene(SCENE_CHALLENGE_MODE, {ANIM_FADE, BACK_FADE_MS, {}});
}

bool isDash(const json& value) {
    return value.is_string() && value.get<std::string>() == "-";
}

// A rating, score or bonus as the table writes it: whole numbers without a fraction.
std::string shown(double value) {
    return textOf(json(value));
}

// A name that is missing, null or not a text counts as no name; for the opponent this also
// suppresses flag and picture.
bool hasName(const json& row) {
    return row.contains("name") && row["name"].is_string();
}

// Ids from the server go into an address: only plain numbers are used.
double pictureX(int side) {
    // Side 0 is the player, side 1 the opponent. Placeholder and fetched picture both take their
    // place from here, so the later one lands exactly on the earlier.
    return side == 0 ? PICTURE_EDGE : Global.screenWidth - PICTURE_EDGE;
}

// The empty text needs its own test, because all_of is true for an empty range. The unsigned char
// matters as well: isdigit is undefined for negative values. "12" passes, "-1" and "1.5" do not.
bool isPlainNumber(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

} // namespace

// The result is used as a factor: -1 moves medal and arrow towards the player, 1 towards the
// opponent, 0 keeps them in the middle. Any value other than DRAW and WON counts as the opponent's
// win.
int medalSide(int winner) {
    if (winner == DRAW) return 0;
    return winner == WON ? -1 : 1;
}

// A country that is not made of digits alone falls back to the unknown flag, so no other text can
// get into the file path.
std::string flagPicture(const std::string& country) {
    return "images/flags/" + (isPlainNumber(country) ? country : UNKNOWN_COUNTRY) + JPG;
}

const json& DeclareWinner::row(int index) const {
    return rows_[index];
}

void DeclareWinner::create(engine::Group& screen, const engine::SceneParams&) {
    androidKeyInit(backToLobby);
    view_ = &screen;
    // Both rows start as empty objects, because value() with a default throws on anything that is
    // not an object. Rows that are missing or malformed stay empty and show up as question marks;
    // rows after the second are ignored.
    const json empty = json::object();
    rows_ = json::array({empty, empty});
    if (tempResult.is_object() && tempResult.contains("rows") && tempResult["rows"].is_array())
        for (std::size_t i = 0; i < 2 && i < tempResult["rows"].size(); ++i)
            if (tempResult["rows"][i].is_object()) rows_[i] = tempResult["rows"][i];
    if (tempResult.is_object()) {
        opponentCountry_ = tempResult.value("opponentCountry", json());
        opponentFB_id_ = tempResult.value("opponentFB_id", json());
    }
    // Both must be set before the parts below are built: addFlags and addPictures read
    // disconnected_, and the medal and arrow later read m_.
    disconnected_ = isDisconnectedStatus(row(0).value("status", 0));
    m_ = medalSide(row(0).value("winner", 0));

    auto background = createBackgroudMeni();
    screen.insert(background);
    screen.moveToBack(background.get());
    addHeaderBar(screen, CHALLENGE_RESULT, "html/challengeResult", CHALLENGE_RESULT);
    screen.insert(createBtnBack(backToLobby));
    // Below the names: a name too short to be squeezed may still reach over a picture's frame.
    pictures_ = view_->add<engine::Group>();
    addNames();
    addFlags();
    addPictures();
}

void DeclareWinner::addNames() {
    double centre = Global.screenWidth / 2;
    double widest = Global.screenWidth / 2 - 160;
    for (int side = 0; side < 2; ++side) {
        std::string name = hasName(row(side))
                               ? shortName(row(side)["name"].get<std::string>(), NAME_LENGTH)
                               : NO_NAME;
        double x = side == 0 ? centre - NAME_GAP : centre + NAME_GAP;
        auto text = createText(view_, name, NAME_SIZE, FONT7, x, NAME_Y,
                               side == 0 ? Align::Right : Align::Left);
        text->name = side == 0 ? "playerName" : "opponentName";
        if (text->width * text->xScale > widest)
            text->xScale = (Global.screenWidth / 2 - 190) / text->width;
    }
}

void DeclareWinner::addFlags() {
    double centre = Global.screenWidth / 2;
    std::string mine = me.country ? std::to_string(*me.country) : UNKNOWN_COUNTRY;
    // The opponent's flag stays unknown after a disconnection or while the row has no name, even
    // if a country was delivered.
    std::string theirs = UNKNOWN_COUNTRY;
    if (!disconnected_ && hasName(row(1))) theirs = textOf(opponentCountry_);
    const std::string countries[] = {mine, theirs};
    for (int side = 0; side < 2; ++side) {
        auto flag = view_->add<engine::Image>(flagPicture(countries[side]), FLAG_W, FLAG_H);
        flag->name = side == 0 ? "playerFlag" : "opponentFlag";
        flag->x = centre + (side == 0 ? -FLAG_X : FLAG_X);
        flag->y = FLAG_Y;
    }
}

void DeclareWinner::addPictures() {
    for (int side = 0; side < 2; ++side) {
        double x = pictureX(side);
        // Placeholders for both sides come first; a fetched picture is laid over its placeholder,
        // and a failed download leaves it in view.
        auto unknown = pictures_->add<engine::Image>(UNKNOWNPIC, UNKNOWN_SIZE, UNKNOWN_SIZE);
        auto frame = pictures_->add<engine::Image>(FRAME, FRAME_SIZE, FRAME_SIZE);
        frame->name = side == 0 ? "playerFrame" : "opponentFrame";
        for (auto* picture : {static_cast<engine::Image*>(unknown.get()), frame.get()}) {
            picture->x = x;
            picture->y = PICTURE_Y;
        }
    }
    if (me.fbID) fetchPicture(*me.fbID, 0);
    // The id may also arrive as the text "NULL", which means no picture just as an empty one does.
    std::string theirs = textOf(opponentFB_id_);
    if (!theirs.empty() && theirs != "NULL" && !disconnected_ && hasName(row(1)))
        fetchPicture(theirs, 1);
}

void DeclareWinner::fetchPicture(const std::string& fbID, int side) {
    auto url = facebookPictureUrl(fbID);
    if (!url) return;
    auto file = engine::pathFor(PICTURE_FILE + std::to_string(side + 1), engine::Folder::Temporary);
    // Cancelled when the screen is left: a late picture would belong to a screen that is gone.
    downloads_.push_back(
        engine::httpDownload(*url, file, [this, file, side](const engine::HttpResponse& response) {
            if (response.failed() || engine::scenes().current() != this) return;
            if (response.status < 200 || response.status >= 300) return;
            // A picture that does not decode leaves the placeholder in its place.
            if (!engine::pictureSize(file.string())) return;
            double x = pictureX(side);
            auto picture = pictures_->add<engine::Image>(file.string(), PICTURE_SIZE, PICTURE_SIZE);
            picture->name = side == 0 ? "playerPicture" : "opponentPicture";
            picture->x = x;
            picture->y = PICTURE_Y;
            picture->alpha = 0;
            keep(engine::tweenTo(
                picture, {{{engine::Prop::Alpha, 1}}, 1000, 0, engine::Easing::Linear, {}}));
            auto frame = pictures_->add<engine::Image>(FRAME, FRAME_SIZE, FRAME_SIZE);
            frame->x = x;
            frame->y = PICTURE_Y;
        }));
}

void DeclareWinner::enter(const engine::SceneParams&) {
    isCreateScene = false;
    engine::scenes().removeHidden();
    // Three ways in. A disconnected game shows the table and the banner. One already seen or still
    // waiting shows the table at once, with the medal only if it is finished. Any other plays the
    // full animation, which calls showResult itself at its end.
    int status = row(0).value("status", 0);
    if (disconnected_) {
        showResult();
        printDisconnected();
    } else if (row(0).value("saw", 0) == 1 || status == GAME_WAITING) {
        showResult();
        if (status == GAME_FINISHED) slideMedalIn();
    } else {
        displayScore();
    }
    // A waiting game has nothing to see yet.
    if (status > 0) sendGameSeen(me.id.value_or(""), textOf(row(0).value("gameID", json())));
}

void DeclareWinner::exit() {
    for (auto& download : downloads_)
        download.cancel();
    downloads_.clear();
    coinTimer_.cancel();
    clearLocalTransitionsStash(tweens_);
}

// Tweens of this screen must be started through here: their completions use this, and exit can
// only cancel what the stash knows.
engine::Tween DeclareWinner::keep(engine::Tween tween) {
    return tweens_.keep(std::move(tween));
}

// The short form for a game seen before: the medal drops straight to its final place, without
// arrow or coins.
void DeclareWinner::slideMedalIn() {
    medal_ = view_->add<engine::Image>(ACHIEVED_ICON, MEDAL_SIZE, MEDAL_SIZE);
    medal_->name = ACHIEVED_ICON;
    medal_->x = Global.screenWidth / 2 + m_ * MEDAL_X;
    // Half its own height above the physical top edge, so it starts just out of view.
    medal_->y = -Global.visakY - MEDAL_SIZE / 2;
    medal_->alpha = 0;
    keep(engine::tweenTo(medal_, {{{engine::Prop::Y, MEDAL_Y}, {engine::Prop::Alpha, 1}},
                                  1500,
                                  300,
                                  engine::Easing::InOutExpo,
                                  {}}));
}

void DeclareWinner::displayScore() {
    // A result revealed again (its seen mark lost, or overtaken by a list) pays nothing again.
    paid_ = m_ == -1 && coinsOn() &&
            payWinOnce(me.id.value_or(""), textOf(row(0).value("gameID", json())), WIN_COINS);
    double centreX = Global.screenWidth / 2, centreY = Global.screenHeight / 2;
    auto arrow = view_->add<engine::Image>(ARROW, 100, 150);
    arrow->name = ARROW;
    arrow->x = centreX;
    arrow->y = Global.screenHeight + Global.visakY + 75;
    medal_ = view_->add<engine::Image>(ACHIEVED_ICON, MEDAL_SIZE, MEDAL_SIZE);
    medal_->name = ACHIEVED_ICON;
    medal_->x = centreX;
    medal_->y = centreY;
    medal_->alpha = 0;

    std::weak_ptr<engine::Image> weakArrow = arrow;
    auto fadeAway = [this, weakArrow] {
        keep(engine::tweenTo(weakArrow.lock(),
                             {{{engine::Prop::Alpha, 0}}, 1000, 300, engine::Easing::Linear, {}}));
        keep(engine::tweenTo(
            medal_, {{{engine::Prop::Alpha, 1}}, 1000, 500, engine::Easing::Linear, [this] {
                         keep(engine::tweenTo(
                             medal_, {{{engine::Prop::X, Global.screenWidth / 2 + m_ * MEDAL_X},
                                       {engine::Prop::Y, MEDAL_Y}},
                                      1000,
                                      300,
                                      engine::Easing::InOutExpo,
                                      [this] { medalLanded(); }}));
                     }}));
    };
    auto turn = [this, weakArrow, fadeAway] {
        keep(engine::tweenTo(weakArrow.lock(), {{{engine::Prop::Rotation, 3240.0 + m_ * 45}},
                                                2000,
                                                500,
                                                engine::Easing::OutQuad,
                                                fadeAway}));
    };
    keep(engine::tweenTo(arrow,
                         {{{engine::Prop::Y, centreY}}, 1000, 0, engine::Easing::InOutQuad, turn}));
}

void DeclareWinner::medalLanded() {
    if (paid_)
        coinTimer_ = engine::performWithDelay(COIN_FLIGHT_DELAY_MS, [] {
            shopCoinEarn(WIN_COINS, Global.screenWidth / 2, Global.screenHeight - 100, false);
        });
    showResult();
}

std::shared_ptr<engine::fx::BitmapText> DeclareWinner::flyIn(const std::string& text, double x,
                                                             double y, double scale,
                                                             engine::Millis delay,
                                                             engine::TextAlign align,
                                                             engine::Color tint, bool wobbles) {
    auto label = view_->add<engine::fx::BitmapText>(FONT2, text, 0, align);
    label->name = text;
    label->x = x;
    label->y = y;
    label->setScale(scale);
    label->tint = tint;
    if (wobbles) {
        engine::fx::Wobble wobble;
        wobble.xScaleRange = wobble.yScaleRange = 0.05;
        wobble.rotationRange = 2;
        wobble.frequency = 600;
        label->startWobble(wobble);
    }
    // From below the bottom edge, one letter after another.
    double drop = (Global.screenHeight + Global.visakY + 100 - y) / scale;
    engine::fx::LetterTransition flight;
    // The offset is in the label's own units, which the scale shrinks on screen, hence the
    // division above: a way of 400 at scale 0.25 needs an offset of 1600.
    flight.in = engine::fx::LetterPhase{{0, drop, 1, 1}, delay, 60, 1000, engine::Easing::OutQuad};
    label->transition(flight);
    return label;
}

// Fills the table line by line through growing delays: points at 300 ms, score at 1300, entry
// rating at 2300 and rating changes at 2500. It adds new labels on every call, so it must run only
// once per entry.
void DeclareWinner::showResult() {
    double centre = Global.screenWidth / 2;
    const double sideX[] = {centre - VALUE_X, centre + VALUE_X};
    const engine::TextAlign sideAlign[] = {engine::TextAlign::Right, engine::TextAlign::Left};
    const char* labels[] = {"POINTS", "SCORE", "ELO POINTS"};
    for (int line = 0; line < 3; ++line) {
        auto label = flyIn(labels[line], centre, LINE_Y[line], LABEL_SCALE, 300,
                           engine::TextAlign::Center, LABEL_GREEN);
        // The label may take 2 * 150 - 30 = 270, which keeps 15 free towards the value on either
        // side.
        label->shrinkToFit(2 * VALUE_X - LABEL_GAP);
    }

    for (int side = 0; side < 2; ++side) {
        const json& r = row(side);
        double x = sideX[side];
        auto align = sideAlign[side];
        // A missing field becomes null, so the is_number tests below treat missing, null and text
        // alike and leave the question mark.
        json hands = r.value("hands", json()), bankroll = r.value("bankroll", json());

        // Points: the score without its time bonus.
        std::string points = "?", bonus;
        if (disconnected_) {
            points = "-";
        } else if (hands.is_number() && bankroll.is_number()) {
            // With a bankroll of 120 and hands of 20 the table shows 100 points, a time bonus of
            // 20 and, one line below, a score of 120.
            points = shown(bankroll.get<double>() - hands.get<double>());
            bonus = "TIME BONUS " + shown(hands.get<double>());
        }
        flyIn(points, x, LINE_Y[0], VALUE_SCALE, 300, align);
        if (!bonus.empty())
            flyIn(bonus, x, LINE_Y[0] + SMALL_BELOW, SMALL_SCALE, 300, align, BONUS_GREEN, true);

        std::string score = "?";
        if (disconnected_)
            score = "-";
        else if (bankroll.is_number())
            score = shown(bankroll.get<double>());
        flyIn(score, x, LINE_Y[1], VALUE_SCALE, 1300, align);

        // The rating on entry is the rating after the game less its change.
        json rating = r.value("ELO", json()), change = r.value("gameELO", json());
        // A rating of 1215 after a change of 15 gives 1200 on entry; without a numeric change the
        // rating is shown as it is. A dash is passed through, since there is nothing to subtract
        // from.
        std::string entry = "?";
        if (isDash(rating))
            entry = "-";
        else if (rating.is_number())
            entry = shown(rating.get<double>() - (change.is_number() ? change.get<double>() : 0));
        flyIn("ENTRY ELO", x, LINE_Y[2] - SMALL_BELOW, SMALL_SCALE, 2300, align, LABEL_GREEN);
        flyIn(entry, x, LINE_Y[2], VALUE_SCALE, 2300, align);
    }

    // The player's own change decides for both sides: if it is missing or 0, the opponent's is not
    // shown either.
    json ownChange = row(0).value("gameELO", json());
    if (ownChange.is_number() && ownChange.get<double>() != 0)
        for (int side = 0; side < 2; ++side) {
            json change = row(side).value("gameELO", json());
            std::string text;
            bool gain = false;
            if (change.is_number()) {
                gain = change.get<double>() > 0;
                // Only a gain needs a sign added, as a negative number brings its own: 15 becomes
                // "+15" and -15 stays "-15".
                text = (gain ? "+" : "") + shown(change.get<double>());
            }
            flyIn(text, sideX[side], LINE_Y[2] + SMALL_BELOW, VALUE_SCALE * 0.7, 2500,
                  sideAlign[side], gain ? GAIN_GREEN : LOSS_RED, true);
        }
}

void DeclareWinner::printDisconnected() {
    auto banner = view_->add<engine::fx::BitmapText>(FONT2, upperText(DISCONNECTED));
    banner->name = DISCONNECTED;
    banner->x = Global.screenWidth / 2;
    banner->y = LINE_Y[0] - 70;
    banner->setScale(0.7);
    banner->tint = color(255, 0, 0);
    // Every other letter leans the other way.
    for (int i = 0; i < banner->letterCount(); ++i)
        banner->letter(i)->rotation = i % 2 == 0 ? -12 : 12;
    // Negative, so the letters drop in from above, unlike the table's. The banner stands at 380 -
    // 70 = 310; with no extra margin that makes -(310 + 100) / 0.7, about -586 in the banner's own
    // units.
    double drop = -(banner->y + Global.visakY + 100) / banner->yScale;
    engine::fx::LetterTransition flight;
    flight.in = engine::fx::LetterPhase{{0, drop, 1, 1}, 0, 40, 400, engine::Easing::OutQuad};
    banner->transition(flight);
}
