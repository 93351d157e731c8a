#include "ads/my_ads.h"

#include "ads/ad_layer.h"
#include "app/config.h"
#include "app/flags.h"
#include "app/sound.h"
#include "storage/days.h"
#include "storage/mirrors.h"
#include "storage/rows.h"

#include <string>

namespace myAds {

State M;

namespace {

// Kept clear between the banner and the table.
constexpr double BANNER_GAP = 6;

// Both callbacks live outside State, so the reset in initAds leaves them set.
std::function<void()> crossPromotion;
std::function<void(double)> bannerRoomListener;

std::string bannerUnit() {
    return config.get("ad_banner_unit");
}

// With an ad network configured, the list of other games stands in for each interstitial that
// failed. Without one every interstitial fails, and a list after every game would stand in the
// player's way: then it comes once a day, the day kept with the counters.
bool crossPromotionDue() {
    if (!config.get("ad_interstitial_unit").empty()) return true;
    int today = getDayNumber();
    if (info[INFO_FULLSCREEN_OUT] == today) return false;
    info[INFO_FULLSCREEN_OUT] = today;
    updateInfo();
    return true;
}

void listener(const adlayer::AdEvent& event) {
    if (freeVersion) {
        // The free edition shows no ads: the module goes for the rest of the run.
        adlayer::drop();
        return;
    }
    if (event.type == adlayer::AdType::Interstitial && event.isError) {
        if (crossPromotion && crossPromotionDue()) crossPromotion();
        return;
    }
    if (event.type == adlayer::AdType::Banner && !event.isError) {
        M.bannerHeight = adlayer::height();
        if (!M.gotBannerHeight) {
            M.gotBannerHeight = true;
            if (bannerRoomListener) bannerRoomListener(*M.bannerHeight + BANNER_GAP);
        }
    }
}

} // namespace

void initAds(bool showBanner) {
    M = State{};
    // Comes before the network check, so that without a connection the module stays uninitialised
    // and later show calls do nothing.
    adlayer::drop();
    if (!isNetworkOn()) return;
    adlayer::init("admob", bannerUnit(), listener);
    if (showBanner) showBannerAdMob();
}

void showBannerAdMob() {
    adlayer::show(adlayer::AdType::Banner, bannerUnit(), 0, 0);
}

void fullscreenAdMob() {
    // Offline, no request is made and so no failure event follows: the cross-promotion doesn't
    // appear either.
    if (!isNetworkOn()) return;
    adlayer::show(adlayer::AdType::Interstitial, config.get("ad_interstitial_unit"), 0, 0);
}

void hide() {
    adlayer::hide();
}

void cleanUp() {
    adlayer::drop();
}

void setCrossPromotion(std::function<void()> show) {
    crossPromotion = std::move(show);
}

void setBannerRoomListener(std::function<void(double room)> listener) {
    bannerRoomListener = std::move(listener);
}

} // namespace myAds
