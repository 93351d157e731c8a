#pragma once
// The login form: a user name and a password, sent to the game server; a match ends the login.

#include "accounts/form_fields.h"

#include "engine/scene/scene.h"

class Login : public engine::Scene {
  public:
    void create(engine::Group& screen, const engine::SceneParams& params) override;
    void enter(const engine::SceneParams& params) override;
    void exit() override;

  private:
    void submit();

    std::shared_ptr<easyTextField::Field> username_, password_;
    FormFields fields_;
    FormBusy busy_ = std::make_shared<bool>(false);
};
