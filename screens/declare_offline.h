#pragma once
// The quick-game result: the game's points, the time it took and the score, with the ways back
// to the main menu, into a new game, to the score leaderboard and to sharing.

#include "engine/anim/tween.h"
#include "engine/scene/scene.h"

#include <functional>
#include <vector>

class DeclareOffline : public engine::Scene {
  public:
    void create(engine::Group& view, const engine::SceneParams& params) override;
    void enter(const engine::SceneParams& params) override;
    void exit() override;

  private:
    void addResultRows(engine::Group& view);
    void addControl(engine::Group& view, const std::string& image, double width, double height,
                    double x, double y, std::function<void()> action);

    std::vector<engine::Tween> tweens_;
};
