#include "app/coins.h"

#include "app/flags.h"
#include "app/globals.h"
#include "storage/mirrors.h"
#include "storage/rows.h"

// The flying coin arrives with the background chooser; until then only the payment is made.
void shopCoinEarn(int amount, double, double, bool addToCoins) {
    if (freeVersion || noCoins) return;
    if (addToCoins) {
        info[INFO_COINS] += amount;
        updateInfo();
    }
}
