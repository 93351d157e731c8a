// Paying coins: the flying coin and the coins for sharing with their cap.

#include "shop_fixture.h"

#include "app/coins.h"
#include "app/constants.h"

#include "engine/ui/window.h"

#include <optional>

namespace {

// Pays coins through shopCoinEarn and awardCoins and follows the flying coin by moving the clock
// on and reading its group from the stage. Each test sets the balance with coinsOn first. Balance
// and shared total are read from info and, through storedInfo, from the store, as a payment has to
// reach both. flight() gives null while no coin is shown, which is how the tests see that it has
// not started or has gone.
class CoinsTest : public ShopFixture {
  protected:
    static std::shared_ptr<engine::Group> flight() {
        return std::static_pointer_cast<engine::Group>(top().findByName("coinFlight"));
    }
};

TEST_F(CoinsTest, TheCoinFliesInRestsAndFallsAwayAndPaysOnlyWhenAsked) {
    coinsOn(10);
    shopCoinEarn(7, 300, 200, false);
    EXPECT_EQ(info[INFO_COINS], 10);
    auto coin = flight();
    ASSERT_TRUE(coin);
    // Starts 200 beyond the right edge, at its final height, so it moves only sideways.
    EXPECT_DOUBLE_EQ(coin->x, Global.screenWidth + 200);
    EXPECT_DOUBLE_EQ(coin->y, 200);
    EXPECT_TRUE(findText(*coin, "7"));
    advance(520);
    // The coin stops 1 to 20 past the x asked for and 1 to 30 degrees past a full turn, hence
    // ranges and not exact values.
    EXPECT_GE(coin->x, 301);
    EXPECT_LE(coin->x, 320);
    EXPECT_GE(coin->rotation, 361);
    EXPECT_LE(coin->rotation, 390);
    // 520 + 2400 = 2920 after the start it still rests; 600 later it is gone.
    advance(2400);
    EXPECT_DOUBLE_EQ(coin->y, 200); // resting
    advance(600);
    EXPECT_FALSE(flight());

    shopCoinEarn(5, 300, 200, true);
    EXPECT_EQ(info[INFO_COINS], 15);
    EXPECT_EQ(storedInfo(INFO_COINS), 15);
}

TEST_F(CoinsTest, NothingIsPaidOrShownWhenTheBuildHasNoCoins) {
    for (auto [withoutCoins, free] : {std::pair{true, false}, std::pair{false, true}}) {
        coinsOn(10);
        // Set after coinsOn(), with both flags assigned in each round, so each is tried alone:
        // either one is enough to stop payment.
        noCoins = withoutCoins;
        freeVersion = free;
        shopCoinEarn(5, 300, 200, true);
        EXPECT_FALSE(awardCoins(15));
        // An award shows its message at about 1500 and its coin at about 2000, so by 2500 either
        // would have appeared.
        advance(2500);
        EXPECT_FALSE(flight());
        EXPECT_FALSE(engine::ui::findWindow(MSGBOX));
        EXPECT_EQ(info[INFO_COINS], 10);
        EXPECT_EQ(info[INFO_SHARED_COINS], 0);
    }
}

struct AwardCase {
    int sharedBefore;
    // Empty stands for an award without an amount, which pays nothing.
    std::optional<int> amount;
    bool paid;
    int sharedAfter;
};

class AwardTest : public CoinsTest, public ::testing::WithParamInterface<AwardCase> {};

TEST_P(AwardTest, SharingPaysUntilTheCapWasReachedBeforeTheAward) {
    auto [before, amount, paid, after] = GetParam();
    coinsOn(40);
    info[INFO_SHARED_COINS] = before;
    EXPECT_EQ(awardCoins(amount), paid);
    EXPECT_EQ(info[INFO_SHARED_COINS], after);
    // A refused award writes nothing, so the store still has 0 although the value in memory was
    // set to, say, 100.
    EXPECT_EQ(storedInfo(INFO_SHARED_COINS), paid ? after : 0);
    // The amount is read only when paid, so an empty one is never dereferenced.
    int coins = 40 + (paid ? *amount : 0);
    EXPECT_EQ(info[INFO_COINS], coins);
    EXPECT_EQ(storedInfo(INFO_COINS), coins);
    advance(2100);
    EXPECT_EQ(engine::ui::findWindow(MSGBOX) != nullptr, paid);
    EXPECT_EQ(flight() != nullptr, paid);
}

// The cap of 100 is compared with the total before the award: 99 still gets all 20 and ends at
// 119, while 100 gets nothing.
INSTANTIATE_TEST_SUITE_P(Table, AwardTest,
                         ::testing::Values(AwardCase{0, 5, true, 5}, AwardCase{95, 15, true, 110},
                                           AwardCase{99, 20, true, 119},
                                           AwardCase{100, 5, false, 100},
                                           AwardCase{110, 15, false, 110},
                                           AwardCase{0, std::nullopt, false, 0}));

TEST_F(CoinsTest, TheAwardCongratulatesThenTheCoinFliesToTheMiddle) {
    coinsOn(0);
    ASSERT_TRUE(awardCoins(15));
    advance(1490);
    EXPECT_FALSE(engine::ui::findWindow(MSGBOX));
    advance(20);
    auto box = engine::ui::findWindow(MSGBOX);
    ASSERT_TRUE(box);
    EXPECT_TRUE(findText(*box, "Congratulations"));
    EXPECT_TRUE(findText(*box, "You earned 15 shop coins for sharing!\n\n(maximum 100 shop coins "
                               "for sharing available)"));
    EXPECT_FALSE(flight());
    advance(500);
    auto coin = flight();
    ASSERT_TRUE(coin);
    EXPECT_TRUE(findText(*coin, "15"));
    advance(520);
    // On a screen 960 wide the target is 480 + 200 = 680, so the coin rests from 681 to 700.
    EXPECT_GE(coin->x, Global.screenWidth / 2 + 201);
    EXPECT_LE(coin->x, Global.screenWidth / 2 + 220);
    EXPECT_DOUBLE_EQ(coin->y, Global.screenHeight / 2 + 200);
    EXPECT_EQ(info[INFO_COINS], 15); // the flight pays nothing more
}

} // namespace
