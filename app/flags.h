#pragma once
// Build flags, fixed at start-up, and the store this build is sold through.

extern bool freeVersion;
extern bool noOnline;
extern bool noRate;
extern bool noNet;
extern bool noFacebook;
extern bool noShare;
extern bool noWall;
extern bool noBanners;
extern bool noCoins;

extern int storeID;

// Sets every build flag to its default.
void setDefaultBuildFlags();
