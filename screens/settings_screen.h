#pragma once
// The settings screen: mute all sound, mute the music and card precision. Each change takes
// effect at once and is written to the database as it is made.

#include "engine/scene/scene.h"
#include "engine/ui/controls.h"
#include "engine/ui/scroll_view.h"

#include <memory>

class SettingsScreen : public engine::Scene {
  public:
    void create(engine::Group& screen, const engine::SceneParams& params) override;
    void enter(const engine::SceneParams& params) override;
    // Nothing on it but the settings themselves, which live in memory: a resized window gets it
    // laid out anew.
    bool rebuildsOnResize() const override { return true; }

  private:
    void addSwitchRow(engine::Group& rows, double y, const std::string& label, int setting);
    void addPrecisionRow(engine::Group& rows, double y);
    void addRowScroller(engine::Group& screen, engine::ui::ScrollView& rows, double scrollRange);
    void changed();
    void leave();

    bool changed_ = false;
    bool leaving_ = false;
};
