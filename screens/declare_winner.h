#pragma once
// The challenge result: the player on the left, the opponent on the right, each with name, flag
// and picture, then points, score and ratings. A finished result seen for the first time is
// revealed by an arrow that spins to the winner and a medal that moves to the winner's side. It
// reads the rows the lobby put into `tempResult` and always returns to the lobby.

#include "engine/anim/stash.h"
#include "engine/anim/timer.h"
#include "engine/fx/bitmap_text.h"
#include "engine/net/http.h"
#include "engine/scene/scene.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// The setting with the address the profile pictures are read from.
inline const std::string GRAPH_URL_SETTING = "facebook_graph_url";

// The medal's side: 0 for a draw, -1 when the player (on the left) won, +1 otherwise.
int medalSide(int winner);
// The flag picture of a country number given as text; country 197 for one that is absent or
// not a plain number.
std::string flagPicture(const std::string& country);

class DeclareWinner : public engine::Scene {
  public:
    void create(engine::Group& screen, const engine::SceneParams& params) override;
    void enter(const engine::SceneParams& params) override;
    void exit() override;

    // The reveal: the arrow spins to the winner, the medal moves to its side, then the table.
    void displayScore();
    // The table of points, scores and ratings.
    void showResult();
    // The banner over the table of a game closed because a player dropped out.
    void printDisconnected();

  private:
    const nlohmann::json& row(int index) const;
    void addNames();
    void addFlags();
    void addPictures();
    void fetchPicture(const std::string& fbID, int side);
    void slideMedalIn();
    void medalLanded();
    engine::Tween keep(engine::Tween tween);
    std::shared_ptr<engine::fx::BitmapText> flyIn(const std::string& text, double x, double y,
                                                  double scale, engine::Millis delay,
                                                  engine::TextAlign align, engine::Color tint = {},
                                                  bool wobbles = false);

    engine::Group* view_ = nullptr;
    nlohmann::json rows_;
    nlohmann::json opponentCountry_, opponentFB_id_;
    bool disconnected_ = false;
    int m_ = 0;
    bool paid_ = false; // this reveal paid the win's coins
    std::vector<engine::HttpHandle> downloads_;
    std::shared_ptr<engine::Group> pictures_;
    std::shared_ptr<engine::Image> medal_;
    engine::Stash tweens_;
    engine::Timer coinTimer_;
};
