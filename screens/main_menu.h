#pragma once
// The main menu, the hub of the game: the menu picture, two or three large buttons, the icon bar
// by build flags, the leaderboard chooser, the menu music, the rate prompt's chance, the pending
// challenge score, and bursts of card suits on the left.

#include "engine/anim/stash.h"
#include "engine/display/display.h"
#include "engine/scene/scene.h"

#include <functional>
#include <string>
#include <vector>

// The icon bar's pictures, in bar order, as the build flags and the stored state allow them.
std::vector<std::string> menuIcons();
// The x step between icons when `count` are shown.
double menuIconStep(int count);

// Opens the leaderboard chooser over the main menu.
void leaderboardChoose();
// One burst of suits, then the next step armed 500 to 1500 ms later.
void animateParticles();

class MainMenu : public engine::Scene {
  public:
    void create(engine::Group& view, const engine::SceneParams& params) override;
    void enter(const engine::SceneParams& params) override;
    void exit() override;

    void chooseLeaderboard();
    // Without online play: the help page or the player's statistics.
    void chooseInfo();
    void particleStep();

  private:
    void build();
    void addIconBar();
    void addLargeButtons();
    // A picture that pops in after 500 + 200 x `order` ms and acts on release.
    std::shared_ptr<engine::Image> addButton(const std::string& image, double width, double height,
                                             double x, double y, int order,
                                             std::function<void()> action);
    void removeAdsForCoins();
    // A panel over the menu behind a veil; the back key and a click beside it close it.
    std::shared_ptr<engine::Group> openChooser(double panelHeight);
    // Fades in with the chooser.
    void fadeIn(const engine::DisplayRef& object);
    void addStatisticsButton(engine::Group& chooser, double y);

    // The menu's tweens and timers, the build timer and the particle loop among them.
    engine::Stash stash_;
    engine::Weak<engine::Image> removeAdsIcon_;
    // The background shown until the shared one has faded in on the first visit.
    engine::Weak<engine::Image> standInBackground_;
};
