#pragma once
// The player's profile: name, flag, rating and its class, the win/loss/tie record and today's
// date, with posting a picture of it and collecting promotional coins the server holds.

#include "engine/anim/stash.h"
#include "engine/display/display.h"
#include "engine/fx/bitmap_text.h"
#include "engine/net/http.h"
#include "engine/scene/scene.h"

#include <memory>
#include <string>
#include <vector>

struct RatingAnswer;

class OnlineMe : public engine::Scene {
  public:
    void create(engine::Group& screen, const engine::SceneParams& params) override;
    void enter(const engine::SceneParams& params) override;
    void exit() override;

  private:
    void onRating(const RatingAnswer& answer);
    void build();
    void showRecord(int rating, int wins, int losses, int ties);
    std::shared_ptr<engine::DisplayObject> addButton(const std::shared_ptr<engine::DisplayObject>&,
                                                     std::function<void()> action);
    void addPromoButton();
    void post(bool toFacebook);
    void collectCoins();
    void fetchFacebookPicture();

    engine::Group* view_ = nullptr;
    std::shared_ptr<engine::fx::BitmapText> classLine_, ratingLine_, recordLine_;
    std::vector<std::weak_ptr<engine::DisplayObject>> postHides_; // out of the posted picture
    std::shared_ptr<engine::DisplayObject> promoButton_;
    int promoCoins_ = 0;
    engine::Stash stash_;
    engine::HttpHandle pictureDownload_;
    // Answers that come after the screen was left find this false.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The class of a rating, from "NOVICE" below 1200 to "GRANDMASTER" from 2400.
std::string ratingClass(int rating);
