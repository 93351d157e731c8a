#pragma once
// The account form: a user name and the password twice; a new account goes on to the country
// chooser or the challenge lobby.

#include "accounts/form_fields.h"

#include "engine/scene/scene.h"

#include <string>

class CreateAccount : public engine::Scene {
  public:
    void create(engine::Group& screen, const engine::SceneParams& params) override;
    void enter(const engine::SceneParams& params) override;
    void exit() override;

  private:
    void submit();

    std::shared_ptr<easyTextField::Field> username_, password_, repeat_;
    FormFields fields_;
    FormBusy busy_ = std::make_shared<bool>(false);
};

// A new player's id: the Unix time in tenths of a millisecond (14 digits for present-day clocks).
std::string newPlayerID();
