#pragma once
// The two menus in front of the login forms: the login menu (Facebook or a custom account) and
// the custom-login menu (log in, or create an account).

#include "engine/anim/stash.h"
#include "engine/scene/scene.h"

#include <vector>

class LoginMenu : public engine::Scene {
  public:
    void create(engine::Group& screen, const engine::SceneParams& params) override;
    void enter(const engine::SceneParams& params) override;
    void exit() override;

  private:
    engine::Stash tweens_;
};

class LoginCustom : public engine::Scene {
  public:
    void create(engine::Group& screen, const engine::SceneParams& params) override;
    void enter(const engine::SceneParams& params) override;
};
