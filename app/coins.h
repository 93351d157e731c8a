#pragma once
// Paying coins. Coins exist only when the build neither switches them off nor is the free edition.

#include <optional>

// The coin picture of the counters and the flight.
inline const char* const COIN_PICTURE = "images/rest/coin.png";
// What is paid for sharing until this much has been paid; the award that passes it still pays.
constexpr int SHARED_COINS_CAP = 100;

bool coinsOn();

// Pays `amount` coins into info[INFO_COINS] when `addToCoins` is set, and shows a coin with the
// amount flying in from the right to (x, y), resting there and falling off the bottom.
void shopCoinEarn(int amount, double x, double y, bool addToCoins);

// Pays `amount` coins for a share while less than SHARED_COINS_CAP were paid for sharing;
// congratulates and shows the coin flying in shortly after. Answers whether it paid.
bool awardCoins(std::optional<int> amount);
