#pragma once
// The quick-game result: the game's points, the time it took and the score, with the ways back
// to the main menu, into a new game, to the score leaderboard and to sharing.

#include "engine/anim/stash.h"
#include "engine/scene/scene.h"

#include <functional>
#include <vector>

class DeclareOffline : public engine::Scene {
  public:
    void create(engine::Group& screen, const engine::SceneParams& params) override;
    void enter(const engine::SceneParams& params) override;
    void exit() override;

  private:
    void addResultRows(engine::Group& screen);
    void addControl(engine::Group& screen, const std::string& image, double width, double height,
                    double x, double y, std::function<void()> action);

    engine::Stash stash_;
};
