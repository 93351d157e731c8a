#pragma once
// A temporary start screen until the main menu exists: it deals a table on the green casino so the
// window shows real cards, and its one button starts a quick game. It stands under the main menu's
// scene name, so every way back to the main menu reaches it.

#include "game/table.h"

#include "engine/anim/stash.h"
#include "engine/scene/scene.h"

#include <memory>
#include <vector>

class DealPreview : public engine::Scene {
  public:
    void create(engine::Group& screen, const engine::SceneParams& params) override;
    void enter(const engine::SceneParams& params) override;
    void exit() override;

  private:
    engine::Stash stash_;
    std::shared_ptr<engine::Group> centre_;
    TableState table_; // the shown deal's own table, apart from any game's
};
