#include "screens/daily_deal.h"

#include "app/constants.h"
#include "app/globals.h"
#include "app/message_box.h"
#include "app/screen_kit.h"
#include "app/screen_kit_setup.h"
#include "app/sound.h"
#include "online/daily_requests.h"
#include "storage/daily_deals.h"
#include "storage/days.h"

#include "engine/scene/scene.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

constexpr engine::Millis GAME_FADE_MS = 250;
constexpr int MOST_SECONDS = 86400;
constexpr double CAPTION_SIZE = 34;

const std::string SERVER_DOWN = "The server is currently down.\nPlease try again later.";

// How the last daily game ended, for the result screen.
enum class Outcome { None, NoLogin, NotFirst, Sending, Taken, Kept, Refused };

struct LastDailyGame {
    Outcome outcome = Outcome::None;
    std::string playerID, date;
    bool toShow = false;                // until the result screen after the game shows it
    engine::Weak<engine::Text> caption; // on that screen, while it shows
    double room = 0;                    // the caption's width at most
};

LastDailyGame& last() {
    static LastDailyGame game;
    return game;
}

std::string captionOf(Outcome outcome) {
    switch (outcome) {
    case Outcome::None:
        break;
    case Outcome::NoLogin:
        return "LOG IN TO JOIN THE DAILY BOARD";
    case Outcome::NotFirst:
        return "ONLY THE DAY'S FIRST GAME COUNTS";
    case Outcome::Sending:
        return "SENDING TO THE DAILY BOARD...";
    case Outcome::Taken:
        return "ON THE DAILY BOARD";
    case Outcome::Kept:
        return "KEPT: SENT WHEN ONLINE";
    case Outcome::Refused:
        return "THE DAILY BOARD REFUSED IT";
    }
    return "";
}

void fit(engine::Text& text) {
    text.setScale(1);
    text.shrinkToFit(last().room);
}

void show(Outcome outcome) {
    last().outcome = outcome;
    if (auto text = last().caption.lock()) {
        text->setText(captionOf(outcome));
        fit(*text);
    }
}

void play(const std::string& date, int dealNumber) {
    engine::scenes().gotoScene(
        SCENE_GAME,
        {ANIM_FADE, GAME_FADE_MS, {{PARAM_DAILY_DATE, date}, {PARAM_DAILY_DEAL, dealNumber}}});
}

// Without the server's answer, the deal it named earlier today by this device's clock.
bool playKeptDeal() {
    std::string today = utcDateText();
    auto kept = keptDailyDeal(today);
    if (kept) play(today, *kept);
    return kept.has_value();
}

void tellWhy(const DailyDealAnswer& answer) {
    switch (answer.kind) {
    case Answer::TransportFailure:
        msgBox(DAILY_DEAL, NETWORK_ERROR, OK);
        break;
    case Answer::Refused:
        msgBox(DAILY_DEAL, ERROR + " (" + answer.code + ")\n" + TRY_AGAIN, OK);
        break;
    case Answer::NotJson:
    case Answer::Accepted:
        msgBox(DAILY_DEAL, SERVER_DOWN, OK);
        break;
    }
}

} // namespace

void playDailyDeal() {
    if (!isNetworkOn()) {
        if (!playKeptDeal()) msgBox(DAILY_DEAL, NO_NET + "?\n" + DAILY_NEEDS_SERVER, OK);
        return;
    }
    // A touch takes the overlay away: a slow server does not hold the menu.
    showLoading(CONNECTING, {}, true);
    std::string from = engine::scenes().currentName();
    fetchDailyDeal([from](const DailyDealAnswer& answer) {
        removeLoading();
        if (engine::scenes().currentName() != from) return;
        if (answer.kind == Answer::Accepted)
            play(answer.date, answer.dealNumber);
        else if (!playKeptDeal())
            tellWhy(answer);
    });
}

void catchUpDailyDeal() {
    sendDailyResults();
    if (isNetworkOn() && !keptDailyDeal(utcDateText())) fetchDailyDeal({});
}

void finishDailyGame(const std::string& date, int dealNumber, int points, int seconds) {
    LastDailyGame& game = last();
    game.playerID = me.username ? me.id.value_or("") : "";
    game.date = date;
    game.toShow = true;
    game.caption = {};
    if (game.playerID.empty()) return show(Outcome::NoLogin);
    DailyResult result{game.playerID, date, dealNumber, std::max(points, 0),
                       std::clamp(seconds, 0, MOST_SECONDS)};
    if (!keepDailyResult(result)) return show(Outcome::NotFirst);
    show(Outcome::Sending);
    sendDailyResults([] {
        const LastDailyGame& sent = last();
        switch (dailyResultState(sent.playerID, sent.date)) {
        case DailyResultState::Taken:
            return show(Outcome::Taken);
        case DailyResultState::Refused:
            return show(Outcome::Refused);
        default:
            return show(Outcome::Kept);
        }
    });
}

void addDailyResultCaption(engine::Group& screen, double x, double y, double room) {
    if (!std::exchange(last().toShow, false)) return;
    std::string caption = captionOf(last().outcome);
    auto text = createText(&screen, caption, CAPTION_SIZE, FONT7, x, y, Align::Center, "O");
    text->name = "dailyResult";
    last().caption = text;
    last().room = room;
    fit(*text);
}
