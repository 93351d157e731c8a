// The ads module on this platform's ad layer: no ads in a run that started offline, the banner
// and its height, and the interstitial that fails into the list of the maker's other games.

#include "support/game_fixture.h"

#include "ads/ad_layer.h"
#include "ads/my_ads.h"
#include "app/config.h"
#include "app/constants.h"
#include "app/flags.h"
#include "game/camera.h"
#include "screens/game_screen.h"
#include "storage/days.h"
#include "storage/mirrors.h"
#include "storage/rows.h"

#include "engine/net/connection.h"
#include "engine/platform/console.h"

namespace {

class AdsTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        if (!engine::isConnected()) GTEST_SKIP() << "ads start only with a network interface up";
        engine::setConsoleSink([](const std::string&) {});
        runLoadSteps({thisMachine(960, 640), 42});
        engine::scenes().reset();
        myAds::setCrossPromotion([this] { ++crossPromotions; });
    }
    void TearDown() override {
        setDateClock({});
        config.values.erase("ad_interstitial_unit");
        myAds::setCrossPromotion({});
        myAds::cleanUp();
        engine::setForcedOffline(false);
        engine::setConsoleSink({});
        GameFixture::TearDown();
    }
    static bool bannerShown() {
        return engine::runtime().stage().top()->findByName("adBanner") != nullptr;
    }
    static void advance(engine::Millis ms) { engine::runtime().advance(ms); }

    int crossPromotions = 0;
};

TEST_F(AdsTest, ARunStartedOfflineShowsNoAdEvenWhenTheConnectionComesBack) {
    engine::setForcedOffline(true);
    myAds::initAds();
    // The connection is back before either request, so only the state seen by initAds can explain
    // the silence.
    engine::setForcedOffline(false);
    myAds::showBannerAdMob();
    myAds::fullscreenAdMob();
    advance(100);
    EXPECT_FALSE(bannerShown());
    EXPECT_EQ(crossPromotions, 0);
    EXPECT_FALSE(myAds::M.bannerHeight);
}

TEST_F(AdsTest, AFailedInterstitialShowsTheCrossPromotionOnlyWithAConnection) {
    myAds::initAds();
    myAds::fullscreenAdMob();
    EXPECT_EQ(crossPromotions, 0); // the answer comes from the event loop
    advance(20);
    EXPECT_EQ(crossPromotions, 1);
    // Now the request fails without a connection, and the count stays at 1 from the first half.
    engine::setForcedOffline(true);
    myAds::fullscreenAdMob();
    advance(20);
    EXPECT_EQ(crossPromotions, 1);
}

TEST_F(AdsTest, TheBannerSitsAtTheTopReportsItsHeightAndHides) {
    // With true the banner comes up without a showBannerAdMob call.
    myAds::initAds(true);
    advance(20);
    ASSERT_TRUE(bannerShown());
    auto banner = engine::runtime().stage().top()->findByName("adBanner");
    EXPECT_DOUBLE_EQ(banner->contentPosition().y, 0);
    ASSERT_TRUE(myAds::M.bannerHeight);
    EXPECT_DOUBLE_EQ(*myAds::M.bannerHeight, adlayer::BANNER_HEIGHT);
    EXPECT_TRUE(myAds::M.gotBannerHeight);
    myAds::hide();
    EXPECT_FALSE(bannerShown());
    // This request is still waiting for its event when cleanUp runs, so the check covers a banner
    // already on its way, not only later requests.
    myAds::showBannerAdMob();
    myAds::cleanUp(); // ads removed for coins: nothing more comes
    advance(20);
    EXPECT_FALSE(bannerShown());
    myAds::showBannerAdMob();
    myAds::fullscreenAdMob();
    advance(20);
    EXPECT_FALSE(bannerShown());
    EXPECT_EQ(crossPromotions, 0);
}

TEST_F(AdsTest, TheFreeEditionDropsTheAdsAtTheirFirstEvent) {
    // Set before initAds, but the ad layer is dropped only once the clock runs. After that an
    // interstitial request does not even fail into the list.
    freeVersion = true;
    myAds::initAds(true);
    advance(20);
    EXPECT_FALSE(bannerShown());
    EXPECT_FALSE(adlayer::isInitialised());
    myAds::fullscreenAdMob();
    advance(20);
    EXPECT_EQ(crossPromotions, 0);
}

// Plays through the real GameScreen, with empty scenes for the two other screens, so the banner
// and interstitial come from entering and leaving a game.
class AdsOnTheGameScreen : public AdsTest {
  protected:
    void SetUp() override {
        AdsTest::SetUp();
        // The skip in the base class only ended its own SetUp; without this check the rest here
        // would run on.
        if (IsSkipped()) return;
        noBanners = false;
        engine::scenes().registerScene(SCENE_GAME, [] { return std::make_unique<GameScreen>(); });
        engine::scenes().registerScene(SCENE_DECLARE_OFFLINE,
                                       [] { return std::make_unique<Elsewhere>(); });
        engine::scenes().registerScene(SCENE_MAIN_MENU,
                                       [] { return std::make_unique<Elsewhere>(); });
        myAds::initAds();
    }
    struct Elsewhere : engine::Scene {
        void create(engine::Group&, const engine::SceneParams&) override {}
    };
    static void play() {
        // A failed ASSERT in a helper returns from the helper alone, not from the test, so a test
        // that depends on the screen has to check it again.
        ASSERT_TRUE(engine::scenes().gotoScene(SCENE_GAME));
        advance(50);
    }
    // The camera of the game on the screen.
    static TableCamera& camera() {
        // The reference cast throws if another screen is current, so call this only after play().
        // The camera belongs to the running session, so fetch it again for each game.
        return *dynamic_cast<GameScreen&>(*engine::scenes().current()).session()->camera;
    }
    static void leave() {
        ASSERT_TRUE(engine::scenes().gotoScene(SCENE_MAIN_MENU));
        advance(50);
    }
};

TEST_F(AdsOnTheGameScreen, TheFirstBannerMovesTheTableByItsHeightAndSixLaterOnesDoNot) {
    play();
    ASSERT_EQ(engine::scenes().currentName(), SCENE_GAME);
    EXPECT_TRUE(bannerShown());
    // The table makes room for the banner plus 6 more units.
    EXPECT_DOUBLE_EQ(camera().adOffset, adlayer::BANNER_HEIGHT + 6);
    camera().adOffset = 0; // a second move would show here
    myAds::showBannerAdMob();
    advance(50);
    EXPECT_DOUBLE_EQ(camera().adOffset, 0);
    // Leaving hides the banner and asks for an interstitial, which fails into our own list.
    leave();
    EXPECT_FALSE(bannerShown());
    EXPECT_EQ(crossPromotions, 1);
    // The next game is told the height again.
    play();
    EXPECT_DOUBLE_EQ(camera().adOffset, adlayer::BANNER_HEIGHT + 6);
}

TEST_F(AdsOnTheGameScreen, WithTheAdFreeItemTheGameShowsNoAdAndLeavingShowsNothing) {
    // SetUp has already started the ads, so the item must take effect when the game screen is
    // entered.
    shopSettings[SHOP_AD_FREE].value = 1;
    play();
    EXPECT_FALSE(bannerShown());
    EXPECT_DOUBLE_EQ(camera().adOffset, 0);
    leave();
    EXPECT_FALSE(bannerShown());
    EXPECT_EQ(crossPromotions, 0);
}

TEST_F(AdsOnTheGameScreen, WithoutBannersOnlyTheInterstitialIsAskedFor) {
    noBanners = true;
    play();
    EXPECT_FALSE(bannerShown());
    EXPECT_DOUBLE_EQ(camera().adOffset, 0);
    leave();
    EXPECT_EQ(crossPromotions, 1);
}

TEST_F(AdsOnTheGameScreen, WithoutAnAdNetworkTheListStandsInForTheInterstitialOnceADay) {
    std::tm noon{};
    noon.tm_year = 2027 - 1900;
    noon.tm_mon = 2;
    noon.tm_mday = 10;
    noon.tm_hour = 12;
    noon.tm_isdst = -1;
    const std::time_t day0 = std::mktime(&noon);
    struct Game {
        const char* when;
        int day;
        std::string unit; // the configured interstitial unit
        int lists;        // shown so far
    };
    const Game games[] = {
        {"the first game of a day", 0, "", 1},
        {"a second game that day", 0, "", 1},
        {"the first game of the next day", 1, "", 2},
        {"a game with an ad network configured", 1, "unit-1", 3},
        {"another game with it", 1, "unit-1", 4},
    };
    for (const auto& game : games) {
        SCOPED_TRACE(game.when);
        setDateClock([day0, day = game.day] { return day0 + day * 24 * 3600; });
        config.values["ad_interstitial_unit"] = game.unit;
        play();
        leave();
        EXPECT_EQ(crossPromotions, game.lists);
    }
    // The day is kept with the counters, so a new start does not show it again that day.
    readInfo();
    setDateClock([day0] { return day0 + 24 * 3600; });
    EXPECT_EQ(info[INFO_FULLSCREEN_OUT], getDayNumber());
}

} // namespace
