// The ads module on this platform's ad layer: no ads in a run that started offline, the banner
// and its height, and the interstitial that fails into the list of the maker's other games.

#include "support/game_fixture.h"

#include "ads/ad_layer.h"
#include "ads/my_ads.h"
#include "app/constants.h"
#include "app/flags.h"
#include "game/camera.h"
#include "screens/game_screen.h"
#include "storage/mirrors.h"
#include "storage/rows.h"

#include "engine/net/connection.h"
#include "engine/platform/console.h"

namespace {

// Keeps the ads module between a known start and a full undo, and counts calls of the
// cross-promotion hook in crossPromotions instead of opening the list. That counter is what the
// tests read to tell that an interstitial failed with a connection up.
class AdsTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // GTEST_SKIP returns from this SetUp at once, so the lines below don't run without a
        // network. TearDown still runs after a skip and has to cope with a half-done SetUp.
        if (!engine::isConnected()) GTEST_SKIP() << "ads start only with a network interface up";
        engine::setConsoleSink([](const std::string&) {});
        runLoadSteps({thisMachine(960, 640), 42});
        engine::scenes().reset();
        myAds::setCrossPromotion([this] { ++crossPromotions; });
    }
    void TearDown() override {
        // The hook captures this, so it is cleared first; left in place, it would point to a
        // destroyed fixture. The forced offline state and the console sink also outlive the test
        // and are put back before the base class tears down.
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

} // namespace
