/*
 * Builds the background, the quick-game button and an empty centre group once in create, then
 * deals a freshly shuffled deck into that group on each entry. The deal works on the scene's own
 * table, which exit resets after stopping the deal.
 */
#include "screens/deal_preview.h"

#include "app/back_key.h"
#include "app/constants.h"
#include "app/globals.h"
#include "app/pressable.h"
#include "app/screen_kit.h"
#include "game/deal.h"
#include "game/deck.h"
#include "game/table.h"
#include "storage/rows.h"

#include "engine/runtime.h"

void DealPreview::create(engine::Group& screen, const engine::SceneParams&) {
    androidKeyInit([] { engine::runtime().requestExit(0); });
    const ShopItem& green = shopSettings[SHOP_GREEN_CASINO];
    auto background =
        screen.add<engine::Image>(green.backPicture, Global.screenWidth + 2 * Global.visakX,
                                  Global.screenHeight + 2 * Global.visakY);
    background->x = Global.screenWidth / 2;
    background->y = Global.screenHeight / 2;
    background->tint = {green.r / 255.0, green.g / 255.0, green.b / 255.0, 1};
    background->coversScreen = true;
    centre_ = screen.add<engine::Group>();
    centre_->x = Global.screenWidth / 2;
    centre_->y = Global.screenHeight / 2;
    auto quickGame =
        createPictureButton(stash_, &screen, {}, BUTTON_QUICK_GAME, 380, 130,
                            Global.screenWidth / 2, Global.screenHeight / 2, {{}, false, 0, 800});
    quickGame->name = "quickGame";
    makePressable(*quickGame, Sound.sndClick[2], [] {
        engine::scenes().gotoScene(SCENE_GAME, {ANIM_FADE, 250, {}});
    });
}

// The deal starts on entry, once a game screen being left has stopped its own.
void DealPreview::enter(const engine::SceneParams&) {
    isCreateScene = false;
    buildTable(*centre_, shopSettings[SHOP_GREEN_CASINO].bg, table_);
    // The order matters: the deck must exist before it is shuffled, and the table must be built
    // before cards are dealt into it. The column slot pictures are turned on only when the deal
    // reports its end.
    makeDeck();
    shuffle(52);
    initialDeal1({.into = &table_, .onDealt = [this] {
                      for (int c = 1; c <= 8; ++c)
                          table_.columnSlots[c].image->isVisible = true;
                  }});
}

void DealPreview::exit() {
    stash_.cancelAll();
    // Stop the deal before the table is replaced, because a running deal still works on table_
    // through the pointer given in enter.
    stopDeal();
    table_ = TableState{};
}
