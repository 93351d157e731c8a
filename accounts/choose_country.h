#pragma once
// The country chooser: every country's flag and name in two columns of a scroll view. A tap on a
// flag stores the player's country; the screen then goes on to where the login was headed.

#include "engine/anim/stash.h"
#include "engine/scene/scene.h"
#include "engine/ui/scroll_view.h"

#include <vector>

class ChooseCountry : public engine::Scene {
  public:
    void create(engine::Group& screen, const engine::SceneParams& params) override;
    void enter(const engine::SceneParams& params) override;
    void exit() override;

  private:
    void addBackButton();
    void onBackButton();
    void addRow(int row, double flagX, double nameX, double y);
    void choose(int countryID);

    engine::Group* view_ = nullptr;
    std::shared_ptr<engine::ui::ScrollView> list_;
    engine::Stash tweens_;
    bool slidIn_ = false;
};

// The flag picture of a country id.
std::string flagImage(int countryID);
