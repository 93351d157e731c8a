#pragma once
// The sharing screen: Facebook, e-mail and text-message icons (and Twitter on Apple devices), and
// the Facebook invitation; each channel pays its coins for sharing.

#include "engine/scene/scene.h"

#include <memory>

class Social : public engine::Scene {
  public:
    void create(engine::Group& view, const engine::SceneParams& params) override;
    void enter(const engine::SceneParams& params) override;
    void exit() override;

  private:
    std::shared_ptr<engine::Group> layer_;
};
