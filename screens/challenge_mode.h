#pragma once
// The challenge lobby: the player's challenge games with their dates, opponents, flags and
// states, the way into each game's result, and a new challenge started from here: the game
// server either makes the player host of a new game with a fresh deal or joins the player to a
// waiting game with its host's deal, and a count-down opens the game screen.

#include "game/deal_verdict.h"
#include "online/challenge_games.h"
#include "online/challenge_requests.h"

#include "engine/anim/stash.h"
#include "engine/display/display.h"
#include "engine/scene/scene.h"
#include "engine/ui/scroll_view.h"

#include <memory>
#include <string>
#include <vector>

class BackButton;

// The button captions, in their order on the screen.
inline const std::vector<std::string> LOBBY_BUTTONS = {"Leaderboard", "Log Out", "Me", "START GAME",
                                                       "Refresh"};
inline const std::string NO_GAMES_TEXT = "No games yet! Click 'START GAME' to compete...";
inline const std::string SERVER_DOWN_TEXT =
    "The server is currently down.\nPlease try again later.";

class ChallengeMode : public engine::Scene {
  public:
    void create(engine::Group& screen, const engine::SceneParams& params) override;
    void enter(const engine::SceneParams& params) override;
    void exit() override;
    void destroy() override;

    // Sends the start request with the deal just made and handles its answer.
    void insertGame();
    // The count-down, then the game screen playing the challenge.
    void startChallenge();
    // A row's details icon: the result screen of that row's game.
    bool onEyeTouch(engine::TouchEvent& event, const std::shared_ptr<ChallengeGame>& game);

  private:
    struct Button {
        std::shared_ptr<engine::Group> group;
        bool enabled = false;
    };
    void addColumnHeads(engine::Group& screen);
    void addButtons(engine::Group& screen);
    void setButtonsEnabled(bool enabled);
    void press(const std::string& caption);
    void loadList();
    void onList(const GameListAnswer& answer);
    void onInsertGame(const InsertGameAnswer& answer);
    void drawList();
    void addRow(engine::Group& list, const std::shared_ptr<ChallengeGame>& game, double y);
    void pulse(const std::shared_ptr<engine::DisplayObject>& word, double baseX, double baseY,
               bool grow);
    void startGame();
    void drawHostDeal();
    bool isCurrent() const;

    std::vector<std::shared_ptr<ChallengeGame>> games_;
    std::string oppNot_;
    std::string dealText_;
    DealVerdict hostDeal_; // the verdict on the shuffle drawn for hosting
    bool starting_ = false;
    std::vector<Button> buttons_;
    std::shared_ptr<BackButton> back_;
    std::shared_ptr<engine::ui::ScrollView> list_;
    engine::Stash tweens_;
    // Answers check it: the lobby may be gone when they arrive.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
