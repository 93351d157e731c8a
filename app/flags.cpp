/*
 * Until setDefaultBuildFlags runs, every flag is false; it then raises noBanners and noCoins and
 * leaves storeID alone.
 */
#include "app/flags.h"

#include "app/constants.h"

bool freeVersion, noOnline, noRate, noNet, noFacebook, noShare, noWall, noBanners, noCoins;
int storeID = STORE_GOOGLE_PLAY;

void setDefaultBuildFlags() {
    freeVersion = false;
    noOnline = false;
    noRate = false;
    noNet = false;
    noFacebook = false;
    noShare = false;
    noWall = false;
    noBanners = true;
    noCoins = true;
}
