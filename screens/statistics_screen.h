#pragma once
// The statistics screen: the player's quick games on this device (played, won, win rate, the
// current and longest winning streak, the best score, the fastest win) and the best result of
// each numbered deal played, with a reset that asks first; for an online player, the record of
// challenges the server keeps (rating, wins, losses, ties) below them.

#include "engine/scene/scene.h"

#include <memory>

// The name of the reset confirmation window.
inline const std::string CONFIRM_RESET_STATISTICS = "resetStatistics";

class StatisticsScreen : public engine::Scene {
  public:
    void create(engine::Group& screen, const engine::SceneParams& params) override;
    void enter(const engine::SceneParams& params) override;
    void exit() override;

  private:
    // The record as stored now, in `rows_` (built anew).
    void showRecord();
    // Asks the server for the player's challenges, and shows them when it answers.
    void showChallenges();
    void confirmReset();
    void leave();

    engine::Group* screen_ = nullptr;
    std::shared_ptr<engine::Group> rows_;
    bool leaving_ = false;
    // Gone once the screen is left: a late answer then shows nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
