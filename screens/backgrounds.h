#pragma once
// The background chooser: six table backgrounds as tiles, the current one marked; owned ones are
// chosen with a touch, the others bought for coins; the photo tile takes the player's own photo.
// Every change builds the screen anew in place. And the relay scene that brings a fresh chooser
// back after a photo was saved.

#include "engine/anim/tween.h"
#include "engine/scene/scene.h"

#include <memory>

// The purchase confirmation's window name.
inline const std::string CONFIRM_PURCHASE = "buyBackground";

class Backgrounds : public engine::Scene {
  public:
    void create(engine::Group& view, const engine::SceneParams& params) override;
    void enter(const engine::SceneParams& params) override;
    void exit() override;

  private:
    void build();
    void buildCoinCounter(engine::Group& layer);
    void buildTile(engine::Group& layer, int item, double x, double y);
    void addPhotoButtons(engine::Group& tile, double width, double height);
    void pressTile(int item);
    void releaseTile(int item);
    void buy(int item);
    // The photo tile chosen before there is a photo: the machine's way of making one.
    void askForPhoto();

    std::shared_ptr<engine::Group> layer_;
    bool hasCamera_ = false, hasLibrary_ = false;
};

// Shows nothing: on entering it goes straight back to a new background chooser.
class Dummy : public engine::Scene {
  public:
    void create(engine::Group&, const engine::SceneParams&) override {}
    void enter(const engine::SceneParams& params) override;
};
