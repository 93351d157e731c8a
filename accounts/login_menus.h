#pragma once
// The two menus in front of the login forms: the login menu (Facebook or a custom account) and
// the custom-login menu (log in, or create an account).

#include "engine/anim/tween.h"
#include "engine/scene/scene.h"

#include <vector>

class LoginMenu : public engine::Scene {
  public:
    void create(engine::Group& view, const engine::SceneParams& params) override;
    void enter(const engine::SceneParams& params) override;
    void exit() override;

  private:
    std::vector<engine::Tween> tweens_;
};

class LoginCustom : public engine::Scene {
  public:
    void create(engine::Group& view, const engine::SceneParams& params) override;
    void enter(const engine::SceneParams& params) override;
};
