#pragma once
// The game screen: one game of FreeCell, quick (the day's deal among them) or an online challenge.
// It builds the table, deals, takes card input, keeps the clock, offers the side menu with the
// running points and time, UNDO (quick games but the day's deal) and FINISH, and when the game ends
// hands over to the result screen or, in a challenge, to the main menu.

#include "game/play_session.h"

#include "engine/anim/stash.h"
#include "engine/backend/backend.h"
#include "engine/scene/scene.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The name of the finish confirmation window.
inline const std::string CONFIRM_FINISH = "ex";
// The scene parameter that makes the game a challenge.
inline const std::string PARAM_IS_CHALLANGE = "isChallange";

class GameScreen : public engine::Scene, public PlayingScene {
  public:
    void create(engine::Group& screen, const engine::SceneParams& params) override;
    void enter(const engine::SceneParams& params) override;
    void exit() override;
    void destroy() override;
    // The time bar keeps to the bottom edge of a resized window.
    void resized() override;
    // The game on the screen, while there is one.
    PlaySession* session() { return session_ ? &*session_ : nullptr; }
    int pointsSoFar() const override { return session_ ? session_->scoring.points : 0; }
    // Whether the game on the screen is won and its celebration has begun.
    bool winStarted() const { return session_ && session_->win.winSequenceStarted(); }

  private:
    void buildMenuButton(engine::Group& screen);
    void buildSideMenu(engine::Group& screen);
    void startDeal();
    // The deal's number and the solver's verdict, in the side menu.
    void showDealFacts(Verdict known);
    void dealt();
    void menuMaybeMove();
    void moveMenuButton(double y, bool down);
    void toggleSideMenu();
    // F10 or M opens and closes the side menu; while it is open, the arrows and Tab choose one of
    // its buttons and Enter or Space presses it.
    bool onMenuKey(const engine::KeyEvent& event);
    void showMenuChoice();
    void showMenuValues();
    void removeMenuValues();
    void confirmFinish();
    void sendTipAway();
    void endGame();
    // A challenge ends (won, finished, or out of time).
    void endChallengeGame();
    // The results of a quick game, stored once: when it is won, or else when it is left.
    void storeResultsOnce();
    void showEarnedCoins();
    void keep(engine::Tween tween);

    std::optional<PlaySession> session_; // the game, from create to exit
    std::optional<int> undoKey_;         // Ctrl+Z's listener, while undo is allowed
    engine::Stash stash_;
    engine::Weak<engine::Image> background_;
    std::shared_ptr<engine::Group> timeBarLayer_, captionLayer_;
    std::shared_ptr<engine::Rect> dimLayer_;
    std::shared_ptr<engine::Group> sideMenu_;
    std::shared_ptr<engine::Image> menuButton_;
    std::shared_ptr<engine::DisplayObject> tipText_;
    std::vector<engine::Weak<engine::DisplayObject>> menuValues_;
    engine::Weak<engine::Text> verdictText_;
    std::vector<std::pair<engine::Weak<engine::DisplayObject>, std::function<void()>>> menuButtons_;
    std::shared_ptr<engine::Rect> menuChoiceFrame_;
    int menuChoice_ = 0;
    int menuKeyListener_ = 0;
    double menuOpenX_ = 0;
    bool menuOpen_ = false;
    bool toggling_ = false;
    bool menuDown_ = false;
    bool ended_ = false;
    bool resultsStored_ = false;
    // A game of the day's deal: the server's date of it and its number; empty date otherwise.
    std::string dailyDate_;
    int dailyDeal_ = 0;
    int earnedCoins_ = 0; // paid, not yet shown flying in
};
