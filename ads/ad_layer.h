#pragma once
// The ad module of this platform. No ad network is reachable from a desktop: an interstitial
// always fails, and the banner is the game's own, a bar at the top of the screen that names the
// game. Events reach the listener one at a time from the event loop, never during the call that
// caused them.

#include <functional>
#include <string>

namespace adlayer {

enum class AdType { Banner, Interstitial };

struct AdEvent {
    AdType type = AdType::Banner;
    bool isError = false;
    std::string response; // why it failed
};

using AdListener = std::function<void(const AdEvent&)>;

// The banner's height in content units.
constexpr double BANNER_HEIGHT = 50;

void init(const std::string& provider, const std::string& bannerUnitId, AdListener listener);
bool isInitialised();
// Shows an ad with its top-left corner at (x, y) of the visible screen; a banner already shown
// stays and is delivered again.
void show(AdType type, const std::string& unitId, double x, double y);
// Hides the ad on screen.
void hide();
// The height of the banner last delivered (0 before one).
double height();
// Hides everything, drops pending events and the listener: uninitialised until the next init.
void drop();

} // namespace adlayer
