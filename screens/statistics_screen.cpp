#include "screens/statistics_screen.h"

#include "app/back_key.h"
#include "app/constants.h"
#include "app/globals.h"
#include "app/header_bar.h"
#include "app/message_box.h"
#include "app/pressable.h"
#include "app/screen_kit.h"
#include "app/shared.h"
#include "app/sound.h"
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
constexpr double ROW_PITCH = 50;
constexpr int DEALS_SHOWN = 7; // the best-scoring deals, as many as fit beside the record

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

} // namespace

void StatisticsScreen::create(engine::Group& screen, const engine::SceneParams&) {
    androidKeyInit([this] { leave(); });
    screen_ = &screen;
    showRecord();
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
    engine::ui::destroyWindow(CONFIRM_RESET_STATISTICS);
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
    engine::ui::makeLabel(*rows_, w / 2 + 40, y, {"Best deals", TEXT_SCALE});
    if (deals.empty())
        engine::ui::makeLabel(*rows_, w / 2 + 40, y + ROW_PITCH, {"none yet", TEXT_SCALE});
    for (size_t k = 0; k < deals.size() && k < DEALS_SHOWN; ++k) {
        const DealBest& deal = deals[k];
        y += ROW_PITCH;
        std::string line = "#" + std::to_string(deal.deal) + "  " + std::to_string(deal.bestScore) +
                           (deal.won ? "  won" : "");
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
