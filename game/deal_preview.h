#pragma once
// A temporary start screen until the main menu exists: it deals a table on the green casino so the
// window shows real cards.

#include "engine/anim/timer.h"
#include "engine/anim/tween.h"
#include "engine/scene/scene.h"

#include <string>
#include <vector>

inline const std::string SCENE_DEAL_PREVIEW = "dealPreview";

class DealPreview : public engine::Scene {
  public:
    void create(engine::Group& view, const engine::SceneParams& params) override;
    void enter(const engine::SceneParams& params) override;
    void exit() override;

  private:
    std::vector<engine::Timer> timers_;
    std::vector<engine::Tween> tweens_;
};
