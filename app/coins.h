#pragma once
// Paying coins. Coins exist only when the build neither switches them off nor is the free edition.

// Pays `amount` coins into info[INFO_COINS] when `addToCoins` is set, and shows them arriving at
// (x, y) on the screen.
void shopCoinEarn(int amount, double x, double y, bool addToCoins);
