#include "ads/ads.h"

// No ad network is reachable from this build yet; the ads module fills these.
void startAds() {}
void cleanupAds() {}
