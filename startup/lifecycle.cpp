#include "startup/lifecycle.h"

#include "accounts/session.h"
#include "ads/my_ads.h"
#include "app/back_key.h"
#include "app/config.h"
#include "app/constants.h"
#include "app/country.h"
#include "app/flags.h"
#include "app/globals.h"
#include "app/pressable.h"
#include "app/quick_deal.h"
#include "app/screen_kit_setup.h"
#include "app/shop_catalogue.h"
#include "app/sound.h"
#include "app/widget_theme.h"
#include "game/deck.h"
#include "game/play_session.h"
#include "game/quick_deals.h"
#include "online/game_server.h"
#include "online/offline_games.h"
#include "screens/cross_promotion.h"
#include "startup/scene_registry.h"
#include "startup/window_keeper.h"
#include "storage/db.h"
#include "storage/mirrors.h"
#include "storage/offline_game.h"
#include "storage/rows.h"
#include "storage/saved_data.h"

#include "engine/platform/facebook.h"
#include "engine/platform/guard.h"
#include "engine/platform/random.h"
#include "engine/runtime.h"
#include "engine/scene/scene.h"
#include "engine/ui/alert.h"

#include <chrono>

namespace {

std::optional<std::uint64_t> fixedSeed;
int keyListener = 0;
int buttonKeyListener = 0;
int fullscreenKeyListener = 0;

// Told once: the game goes on, but nothing the player does is kept.
void tellStoreFailure(const std::string& reason) {
    engine::ui::showAlert(STORE_FAILURE_TITLE, "Your progress cannot be saved: " + reason + ".",
                          {OK});
}

} // namespace

void seedFromClock(std::optional<std::uint64_t> seed) {
    if (seed) {
        engine::seedRandom(*seed);
        return;
    }
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
    engine::seedRandom(static_cast<std::uint64_t>(seconds));
}

std::string startScene() {
    return fixedQuickDeal || quickDeal.chosen ? SCENE_GAME : SCENE_MAIN_MENU;
}

void runLoadSteps(const LaunchSettings& launch) {
    fixedSeed = launch.fixedSeed;
    fixedQuickDeal = launch.fixedDeal;
    quickDeal = {.chosen = launch.dealNumber};
    forgetDealAhead();
    // 1-2: no status bar on the desktop; the scene manager always discards a leaving scene's view.
    setDefaultBuildFlags();
    // 4: the constants module's tables.
    loadCountryTable();
    defineShopCatalogue();
    registerScenes();
    device = detectDevice(launch.facts);
    if (device.isMac) {
        freeVersion = noRate = noFacebook = noShare = noWall = true;
    }
    storeID = STORE_GOOGLE_PLAY;
    tempResult = nlohmann::json::array();
    if (device.isApple && !device.isSimulator) storeID = STORE_APPLE;
    registerFonts();
    registerBitmapFont();
    loadWidgetTheme();
    loadSoundTable();
    buildGlobals(engine::runtime().content());
    engine::runtime().setContentHandler([](const engine::ContentArea& area) {
        followContentArea(area);
        engine::scenes().contentChanged();
    });
    card.clear();
    cardPile.clear();
    // 14: errors that nothing caught are handled, so only the failing handler stops.
    engine::setUnhandledErrorHandler([](const std::string&) { return true; });
    // 15
    setStoreFailureHandler(tellStoreFailure);
    openDB();
    readSettings();
    if (!launch.windowChosen) restoreWindowPlace();
    followWindowPlace();
    readShop();
    readInfo();
    readOnline();
    if (freeVersion && shopSettings[SHOP_AD_FREE].value == 0) shopSettings[SHOP_AD_FREE].value = 1;
    if (noCoins) {
        for (int item : {SHOP_CUSTOM_BACKGROUND, SHOP_BLUE_CASINO, SHOP_RED_CASINO, SHOP_SALOON,
                         SHOP_SPACE, SHOP_UNDERWATER})
            shopSettings[item].value = 1;
        updateShop();
    }
    // An interstitial that cannot be delivered shows our other games instead.
    myAds::setCrossPromotion(myCrossPromotion::show);
    if (shopSettings[SHOP_AD_FREE].value == 0) myAds::initAds();
    if (noOnline) info[INFO_RATED] = 1;
    engine::runtime().setSystemEventHandler(onSystemEvent);
    setSessionRefusedHandler(sessionRefused);
    engine::facebook::configure({config.get("facebook_graph_url"), config.get("facebook_login_url"),
                                 config.get("facebook_dialog_url"),
                                 config.get("facebook_client_token")});
    // A desktop has no hardware back key: Escape stands in for it there, as on Android.
    if (device.isAndroid || device.isDesktop)
        keyListener = engine::runtime().addKeyListener(androidKeyHandler);
    buttonKeyListener = engine::runtime().addKeyListener(pressableKeyHandler);
    fullscreenKeyListener = engine::runtime().addKeyListener(fullscreenKeyHandler);
}

void startOrResume() {
    if (!noNet) isNetworkAvailable(true);
    info[INFO_ENTER] += 1;
    updateInfo();
    seedFromClock(fixedSeed);
    engine::runtime().keepScreenAwake(true);
    reserveChannels();
    setSoundLevel();
    loadData();
}

void applicationEnd() {
    engine::runtime().keepScreenAwake(false);
    releaseChannels();
    auto* playing = dynamic_cast<const PlayingScene*>(engine::scenes().current());
    if (playing && isChallange) updateOfflineGame(me.gameID, playing->pointsSoFar(), 0);
    saveData();
    storeWindowPlaceNow();
}

void onSystemEvent(engine::SystemEvent event) {
    switch (event) {
    case engine::SystemEvent::Start:
        parseSessionTokenLoad();
        startOrResume();
        checkOfflineGames();
        engine::scenes().gotoScene(startScene(), {ANIM_FADE, 500, {}});
        break;
    case engine::SystemEvent::Suspend:
        applicationEnd();
        break;
    case engine::SystemEvent::Resume:
        parseSessionTokenLoad();
        startOrResume();
        break;
    case engine::SystemEvent::Exit:
        applicationEnd();
        stopAllAudio();
        closeDB();
        if (keyListener) engine::runtime().removeKeyListener(keyListener);
        keyListener = 0;
        if (buttonKeyListener) engine::runtime().removeKeyListener(buttonKeyListener);
        buttonKeyListener = 0;
        if (fullscreenKeyListener) engine::runtime().removeKeyListener(fullscreenKeyListener);
        fullscreenKeyListener = 0;
        myAds::cleanUp();
        break;
    }
}
