#pragma once
// The leaderboard screen: the challenge board, the score board or the day's board, world-wide or
// for the player's country, as the top 20 or as the rows around the player, with ranks, medals,
// names, values, flags and Facebook pictures. Coming in to the challenge or the score board
// uploads the quick-game points not yet sent.

#include "online/leaderboard_request.h"

#include "engine/anim/tween.h"
#include "engine/display/display.h"
#include "engine/net/http.h"
#include "engine/scene/scene.h"
#include "engine/ui/scroll_view.h"

#include <memory>
#include <string>
#include <vector>

// True while the leaderboard screen exists; picture downloads check it.
extern bool isLB_shown;

// What the day's board says around a player who has no game of the day on it.
inline const std::string DAILY_BOARD_EMPTY = "PLAY THE DAILY DEAL TO JOIN TODAY'S BOARD";

// Modes: the top of the board, or the part around the player.
constexpr int LB_TOP_20 = 1;
constexpr int LB_MY_POSITION = 2;

class Leaderboard : public engine::Scene {
  public:
    void create(engine::Group& screen, const engine::SceneParams& params) override;
    void enter(const engine::SceneParams& params) override;
    void exit() override;

  private:
    struct Toggle {
        std::shared_ptr<engine::Group> button;
        int value;
    };

    void addHeader(engine::Group& screen, const std::string& title);
    void addModeButtons(engine::Group& screen);
    void addScopeButtons(engine::Group& screen);
    std::shared_ptr<engine::Group> addToggle(engine::Group& screen, const std::string& caption,
                                             double x, double y, double rotation, bool current);
    void pressMode(int chosen);
    void pressScope(bool chosenWorld);
    // Only the answer to the request that carried the points clears them.
    void requestPage(int points);
    void answered(const LeaderboardAnswer& answer);
    void drawList();
    std::shared_ptr<engine::Group> drawRow(int i, int place, bool own);
    void fetchPicture(int i, const std::string& fbID, const std::shared_ptr<engine::Group>& row);
    void back();

    int board_ = 2;
    int mode_ = LB_MY_POSITION;
    std::string previousScene_;
    std::vector<LeaderboardRow> rows_;
    double rightMargin_ = 0;
    std::shared_ptr<engine::ui::ScrollView> list_;
    std::vector<Toggle> modeButtons_, scopeButtons_;
    std::shared_ptr<engine::DisplayObject> backButton_;
    std::vector<std::shared_ptr<engine::DisplayObject>> controls_;
    engine::HttpHandle download_; // the most recent picture download
    // Answers and downloads hold a weak copy: once the screen is left they find it gone.
    std::shared_ptr<bool> alive_;
};
