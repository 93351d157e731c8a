#pragma once
// The ads: a banner at the top of the game screen and an interstitial each time the player leaves
// it, unless the ad-free item is owned. An interstitial that cannot be delivered is replaced by
// the list of the maker's other games: each time with an ad network configured, at most once a
// day without one.

#include <functional>
#include <optional>

namespace myAds {

struct State {
    // The height of the banner last delivered; absent until one arrives.
    std::optional<double> bannerHeight;
    // Whether the game screen was told the banner's height; it clears this when it is left.
    bool gotBannerHeight = false;
};
extern State M;

// Starts the ad module when a connection is up; without one, ads stay off for the whole run.
void initAds(bool showBanner = false);
void showBannerAdMob();
// Asks for an interstitial when a connection is up.
void fullscreenAdMob();
void hide();
// Hides the ad on screen and stops the ad module for the rest of the run (ads removed for coins,
// or the exit).
void cleanUp();

// What shows in place of an interstitial that failed; start-up sets the cross-promotion list.
void setCrossPromotion(std::function<void()> show);
// Who is told, once per game screen, the room the first banner takes at the top (its height and
// the gap below it): the game screen's table camera. Empty: nobody.
void setBannerRoomListener(std::function<void(double room)> listener);

} // namespace myAds
