/*
 * Shows a deal on its own on the green casino table. Creating the scene builds the background and
 * the table, entering it makes and shuffles a full deck and starts the deal, and leaving it stops
 * the deal and clears the table.
 */
#include "game/deal_preview.h"

#include "app/back_key.h"
#include "app/globals.h"
#include "app/strings.h"
#include "game/deal.h"
#include "game/deck.h"
#include "game/table.h"

#include "engine/runtime.h"

void DealPreview::create(engine::Group& view, const engine::SceneParams&) {
    androidKeyInit([] { engine::runtime().requestExit(0); });
    const ShopItem& green = shopSettings[SHOP_GREEN_CASINO];
    auto background =
        view.add<engine::Image>(green.backPicture, Global.screenWidth + 2 * Global.visakX,
                                Global.screenHeight + 2 * Global.visakY);
    background->x = Global.screenWidth / 2;
    background->y = Global.screenHeight / 2;
    background->tint = {green.r / 255.0, green.g / 255.0, green.b / 255.0, 1};
    // Table coordinates have their origin at the screen centre, so the table is built in a group
    // placed there.
    auto centre = view.add<engine::Group>();
    centre->x = Global.screenWidth / 2;
    centre->y = Global.screenHeight / 2;
    buildTable(*centre, green.bg);
}

void DealPreview::enter(const engine::SceneParams&) {
    isCreateScene = false;
    makeDeck();
    shuffle(52);
    initialDeal1({&timers_, &tweens_, {}, [] {
                      for (int c = 1; c <= 8; ++c)
                          table.columnSlots[c].image->isVisible = true;
                  },
                  {}});
}

void DealPreview::exit() {
    // Steps and flights are cancelled before the table is cleared, so none of them runs on a
    // cleared table.
    for (auto& t : timers_)
        t.cancel();
    for (auto& t : tweens_)
        t.cancel();
    timers_.clear();
    tweens_.clear();
    clearTable();
}
