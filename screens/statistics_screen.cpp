#include "screens/statistics_screen.h"

#include "accounts/online_me.h"
#include "app/back_key.h"
#include "app/constants.h"
#include "app/flags.h"
#include "app/globals.h"
#include "app/header_bar.h"
#include "app/message_box.h"
#include "app/pressable.h"
#include "app/screen_kit.h"
#include "app/shared.h"
#include "app/sound.h"
#include "online/profile_requests.h"
#include "storage/game_stats.h"

#include "engine/ui/controls.h"
#include "engine/ui/window.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr engine::Millis LEAVE_FADE_MS = 300;
constexpr double TEXT_SCALE = 1.6;
constexpr double FIRST_ROW_Y = 140;
constexpr double ROW_PITCH = 46;
constexpr int DEALS_SHOWN = 7; // the best-scoring deals, as many as fit beside the record
// Under the deals' heading and the deals, clear of the reset button.
constexpr double CHALLENGES_Y = FIRST_ROW_Y + (DEALS_SHOWN + 1) * ROW_PITCH + 10;

std::string playerID() {
    return me.id.value_or("");
}

std::string orDash(const std::optional<int>& value, const std::string& unit = "") {
    return value ? std::to_string(*value) + unit : "-";
}

// The record's lines, as a label and its value.
std::vector<std::pair<std::string, std::string>> recordLines(const GameStats& stats) {
    return {{"Games played", std::to_string(stats.played)},
            {"Games won", std::to_string(stats.won)},
            {"Win rate", std::to_string(stats.winRate()) + "%"},
            {"Current streak", std::to_string(stats.streak)},
            {"Longest streak", std::to_string(stats.longestStreak)},
            {"Best score", orDash(stats.bestScore)},
            {"Fastest win", orDash(stats.fastestWin, " s")}};
}

// What the server keeps of the player's challenges, as one line.
std::string challengeLine(const RatingAnswer& answer) {
    switch (answer.kind) {
    case Answer::Accepted:
        return "Challenges   Rating " + std::to_string(answer.rating) + " (" +
               ratingClass(answer.rating) + ")   Won " + std::to_string(answer.wins) + "   Lost " +
               std::to_string(answer.losses) + "   Tied " + std::to_string(answer.ties);
    case Answer::Refused:
        return "Challenges: " + ERROR + " (" + answer.code + ")";
    case Answer::NotJson:
    case Answer::TransportFailure:
        break;
    }
    return "Challenges: " + NETWORK_ERROR;
}

} // namespace

void StatisticsScreen::create(engine::Group& screen, const engine::SceneParams&) {
    androidKeyInit([this] { leave(); });
    screen_ = &screen;
    showRecord();
    showChallenges();
    auto reset = createButtonG("RESET", 250, 75, 30, "images/buttons/button1.png", 0.7);
    reset->name = "RESET";
    reset->x = Global.screenWidth / 2;
    reset->y = Global.screenHeight - 60;
    screen.insert(reset);
    makePressable(*reset, Sound.sndClick[3], [this] { confirmReset(); });
    addHeaderBar(screen, "STATISTICS");
    screen.insert(createBtnBack([this] { leave(); }));
}

void StatisticsScreen::enter(const engine::SceneParams&) {
    isCreateScene = false;
    engine::scenes().removeHidden();
}

void StatisticsScreen::exit() {
    alive_.reset();
    engine::ui::destroyWindow(CONFIRM_RESET_STATISTICS);
}

void StatisticsScreen::showChallenges() {
    // Only an online player has challenges, and only the server knows them.
    if (noOnline || playerID().empty() || !isNetworkOn()) return;
    auto line = engine::ui::makeLabel(*screen_, Global.screenWidth / 2 - 420, CHALLENGES_Y,
                                      {"Challenges: asking the server", TEXT_SCALE});
    line->name = "challenges";
    engine::Weak<engine::Text> shown = line;
    std::weak_ptr<bool> alive = alive_;
    requestRating(playerID(), [shown, alive](const RatingAnswer& answer) {
        if (alive.expired()) return;
        if (auto text = shown.lock()) text->setText(challengeLine(answer));
    });
}

void StatisticsScreen::showRecord() {
    if (rows_) rows_->removeSelf();
    rows_ = screen_->add<engine::Group>();
    rows_->name = "record";
    double w = Global.screenWidth;
    double y = FIRST_ROW_Y;
    for (const auto& [label, value] : recordLines(loadGameStats(playerID()))) {
        engine::ui::makeLabel(*rows_, w / 2 - 420, y, {label, TEXT_SCALE});
        engine::ui::makeLabel(*rows_, w / 2 - 40, y, {value, TEXT_SCALE, engine::TextAlign::Right})
            ->name = label;
        y += ROW_PITCH;
    }
    std::vector<DealBest> deals = loadDealBests(playerID());
    std::ranges::sort(deals, std::ranges::greater{}, &DealBest::bestScore);
    y = FIRST_ROW_Y;
    engine::ui::makeLabel(*rows_, w / 2 + 40, y, {"Best deals", TEXT_SCALE})->name = "Best deals";
    if (deals.empty())
        engine::ui::makeLabel(*rows_, w / 2 + 40, y + ROW_PITCH, {"none yet", TEXT_SCALE});
    for (size_t k = 0; k < deals.size() && k < DEALS_SHOWN; ++k) {
        const DealBest& deal = deals[k];
        y += ROW_PITCH;
        std::string line = "#";
        line += std::to_string(deal.deal) + "  " + std::to_string(deal.bestScore);
        if (deal.won) line += "  won";
        engine::ui::makeLabel(*rows_, w / 2 + 40, y, {line, TEXT_SCALE})->name =
            "deal " + std::to_string(deal.deal);
    }
}

void StatisticsScreen::confirmReset() {
    confirmYesNo(CONFIRM_RESET_STATISTICS, "RESET STATISTICS", "Are you sure?", "70%", [this] {
        if (resetGameStats(playerID()))
            showRecord();
        else
            msgBox("RESET STATISTICS", "The statistics could not be reset.", OK);
    });
}

void StatisticsScreen::leave() {
    if (leaving_) return;
    leaving_ = true;
    engine::scenes().gotoScene(SCENE_MAIN_MENU, {ANIM_FADE, LEAVE_FADE_MS, {}});
}
