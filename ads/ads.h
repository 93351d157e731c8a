#pragma once
// The ads module's start and clean-up.

void startAds();
void cleanupAds();
