#include "screens/backgrounds.h"

#include "app/back_key.h"
#include "app/coins.h"
#include "app/constants.h"
#include "app/globals.h"
#include "app/header_bar.h"
#include "app/message_box.h"
#include "app/pressable.h"
#include "app/screen_kit.h"
#include "app/screen_kit_setup.h"
#include "app/shared.h"
#include "app/sound.h"
#include "screens/photos.h"
#include "storage/mirrors.h"
#include "storage/rows.h"

#include "engine/platform/folders.h"
#include "engine/platform/photo_library.h"
#include "engine/runtime.h"
#include "engine/ui/window.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// The horizontal place is a fraction of the width, while the vertical one is a fixed distance from
// the middle, so the two rows stay 260 apart at any screen height.
struct TilePlace {
    int item;
    double x;       // of the screen width
    double yOffset; // from the screen's middle
};

constexpr std::array<TilePlace, 6> TILES{{{SHOP_GREEN_CASINO, 0.2, -90},
                                          {SHOP_BLUE_CASINO, 0.5, -90},
                                          {SHOP_RED_CASINO, 0.8, -90},
                                          {SHOP_SALOON, 0.2, 170},
                                          {SHOP_SPACE, 0.5, 170},
                                          {SHOP_CUSTOM_BACKGROUND, 0.8, 170}}};

constexpr double COUNTER_TEXT_WIDTH = 84; // inside the coin's rim
constexpr engine::Millis LEAVE_FADE = 250;

bool owned(int item) {
    return shopSettings[item].value >= 1;
}

bool tinted(int item) {
    // This is a range test, so it depends on the numbering of the shop items: anything numbered
    // from the green to the red casino is tinted.
    return item >= SHOP_GREEN_CASINO && item <= SHOP_RED_CASINO;
}

void toMainMenu() {
    engine::scenes().gotoScene(SCENE_MAIN_MENU, {ANIM_FADE, LEAVE_FADE, {}});
}

double counterSize(int coins) {
    // More digits get a smaller font: 53.2 up to 999 coins, 47.6 up to 9999 and 42 above. The
    // caller still shrinks text that is too wide.
    if (coins <= 999) return 38 * 1.4;
    if (coins <= 9999) return 34 * 1.4;
    return 30 * 1.4;
}

bool hasPhoto() {
    return fileExists(PHOTO_FILENAME, engine::Folder::Temporary);
}

// The photo tile without a photo yet: choosing it asks for one instead, so a game never opens on
// a photo that is not there.
bool wantsPhoto(int item) {
    return item == SHOP_CUSTOM_BACKGROUND && !hasPhoto();
}

std::string tilePicture(int item) {
    if (item == SHOP_CUSTOM_BACKGROUND && hasPhoto())
        return engine::pathFor(PHOTO_FILENAME, engine::Folder::Temporary).string();
    return shopSettings[item].picture;
}

void openCoinHelp() {
    Global.overlayOn = 1;
    engine::scenes().showOverlay(SCENE_HELP, {ANIM_FADE,
                                              200,
                                              {{"url", std::string("html/coins")},
                                               {"title", HELP + " - " + "Earn coins"},
                                               {"isOverlay", true}}});
}

} // namespace

void Backgrounds::create(engine::Group& screen, const engine::SceneParams&) {
    androidKeyInit(toMainMenu);
    screen.insert(createBackgroudMeni());
    // The background picture stays outside this layer, so build() can empty the layer without
    // losing it.
    layer_ = screen.add<engine::Group>();
    build();
}

void Backgrounds::enter(const engine::SceneParams&) {
    isCreateScene = false;
    engine::scenes().removeHidden();
}

void Backgrounds::exit() {
    // The confirmation's handler holds a pointer to this scene, so the window must not outlast it.
    engine::ui::destroyWindow(CONFIRM_PURCHASE);
    deleteObject(layer_);
    layer_.reset();
}

void Backgrounds::build() {
    layer_->removeAll();
    // Asked once a build: the library's answer comes from the session bus.
    hasCamera_ = engine::hasCamera();
    hasLibrary_ = engine::hasPhotoLibrary();
    double w = Global.screenWidth;
    addHeaderBar(*layer_, "Choose background");
    layer_->insert(createBtnBack(toMainMenu));
    if (coinsOn()) buildCoinCounter(*layer_);
    for (const auto& place : TILES)
        // The photo tile is offered where the machine can make a photo, or one was made before.
        if (place.item != SHOP_CUSTOM_BACKGROUND || hasPhoto() || hasCamera_ || hasLibrary_)
            buildTile(*layer_, place.item, place.x * w, Global.screenHeight / 2 + place.yOffset);
}

void Backgrounds::buildCoinCounter(engine::Group& layer) {
    auto counter = layer.add<engine::Group>();
    counter->name = "coinCounter";
    counter->x = Global.screenWidth - 60;
    counter->y = 50;
    counter->add<engine::Image>(COIN_PICTURE, 100, 100);
    int coins = info[INFO_COINS];
    createText(counter.get(), std::to_string(coins), counterSize(coins), FONT7, 0, 0)
        ->shrinkToFit(COUNTER_TEXT_WIDTH);
    counter->addTouchListener([](engine::TouchEvent& event) {
        if (event.phase == BEGAN) openCoinHelp();
        // Returning true for each phase keeps the touch from being passed on; the help opens on
        // the press alone.
        return true;
    });
}

void Backgrounds::buildTile(engine::Group& layer, int item, double x, double y) {
    const ShopItem& entry = shopSettings[item];
    double tw = Global.screenWidth / 4, th = Global.screenHeight / 3;
    auto tile = layer.add<engine::Group>();
    tile->name = "tile" + std::to_string(item);
    tile->x = x;
    tile->y = y;
    auto picture = tile->add<engine::Image>(tilePicture(item), tw, th);
    picture->name = "picture";
    if (tinted(item)) picture->tint = color(entry.r, entry.g, entry.b);
    // The press acts at once on an owned tile; the release buys one that is not owned.
    engine::DisplayObject* shrinking = tile.get();
    engine::DisplayObject* self = picture.get();
    picture->addTouchListener([this, shrinking, self, item](engine::TouchEvent& event) {
        auto& stage = engine::runtime().stage();
        if (event.phase == BEGAN) {
            shrinking->setScale(0.95);
            stage.setFocus(self->shared_from_this());
            playSound(Sound.sndClick[1]);
            pressTile(item);
            return true;
        }
        if (stage.focus().get() != self) return false;
        if (event.phase == MOVED) return true;
        shrinking->setScale(1);
        stage.setFocus(nullptr);
        if (event.phase == ENDED) releaseTile(item);
        return true;
    });
    if (coinsOn() && !owned(item)) {
        auto lock = tile->add<engine::Image>(LOCK_ICON, 40, 60);
        lock->name = "lock";
        lock->x = tw / 2 - 30;
        lock->y = -th / 2 + 40;
        auto plate = tile->add<engine::Image>(FULL_ROUND_BUTTON, 150, 45);
        plate->name = "price";
        plate->y = -th / 2 + 30;
        createText(tile.get(), std::to_string(entry.price) + " coins", 40, FONT7, 0, plate->y)
            ->shrinkToFit(plate->width - 16);
    }
    if (info[INFO_BACKGROUND] == item) {
        auto chosen = tile->add<engine::Image>(CHOSEN_ICON, 70, 70);
        chosen->name = "chosen";
        chosen->x = -tw / 2 + 40;
        chosen->y = -th / 2 + 40;
    }
    if (item == SHOP_CUSTOM_BACKGROUND && entry.value == 1) addPhotoButtons(*tile, tw, th);
}

// Only the ways this machine has; each button lies inside the tile, clear of its right edge.
void Backgrounds::addPhotoButtons(engine::Group& tile, double width, double height) {
    constexpr double INSET = 10, HEIGHT = 80;
    const double buttonWidth = std::min(200.0, width - 2 * INSET);
    auto button = [&](const std::string& caption, double y, bool (*action)()) {
        auto b = tile.add<engine::Group>();
        b->name = caption;
        b->x = width / 2 - INSET - buttonWidth / 2;
        b->y = y;
        b->add<engine::Image>(FULL_ROUND_BUTTON, buttonWidth, HEIGHT);
        createText(b.get(), caption, 50, FONT7, 0, 0)->shrinkToFit(buttonWidth - 30);
        makePressable(*b, Sound.sndClick[1], [action] { action(); });
    };
    const double top = -height / 2 + INSET + HEIGHT / 2, bottom = height / 2 - INSET - HEIGHT / 2;
    if (hasCamera_) button("TAKE PHOTO", top, capturePhoto);
    if (hasLibrary_) button("FROM GALLERY", bottom, selectPhoto);
}

void Backgrounds::askForPhoto() {
    if (hasLibrary_)
        selectPhoto();
    else
        capturePhoto();
}

void Backgrounds::pressTile(int item) {
    if (info[INFO_BACKGROUND] == item) {
        toMainMenu();
        return;
    }
    if (!owned(item) || wantsPhoto(item)) return;
    info[INFO_BACKGROUND] = item;
    updateInfo();
    build();
}

void Backgrounds::releaseTile(int item) {
    if (owned(item)) {
        if (wantsPhoto(item)) askForPhoto();
        return;
    }
    const ShopItem& entry = shopSettings[item];
    if (entry.price > info[INFO_COINS]) {
        msgBox("Sorry", "Not enough coins for this background.\nPlay, collect and come back soon.",
               OK, "65%");
        return;
    }
    confirmYesNo(CONFIRM_PURCHASE, entry.name,
                 "Buy this background for " + std::to_string(entry.price) + " coins?", "90%",
                 [this, item] { buy(item); });
}

void Backgrounds::buy(int item) {
    logEvent("Shop item bought - " + std::to_string(item));
    shopSettings[item].value += 1;
    updateShop();
    info[INFO_COINS] -= shopSettings[item].price;
    const bool photoWanted = wantsPhoto(item);
    if (!photoWanted) info[INFO_BACKGROUND] = item;
    updateInfo();
    printSaving();
    build();
    if (photoWanted) askForPhoto();
}

void Dummy::enter(const engine::SceneParams&) {
    // Hidden scenes are removed before the change, so that the old chooser isn't shown again with
    // its outdated photo.
    engine::scenes().removeHidden();
    engine::scenes().gotoScene(SCENE_BACKGROUNDS, {ANIM_FADE, 250, {}});
}
