#pragma once
// The real start-up on the headless backend without its first screen, coins switched on or off
// per test, and small finders over the display tree.

#include "support/game_fixture.h"

#include "app/flags.h"
#include "app/globals.h"
#include "storage/mirrors.h"
#include "storage/rows.h"

#include "engine/display/display.h"
#include "engine/platform/console.h"

#include <string>
#include <vector>

class ShopFixture : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        keepConsole();
        startUp();
        engine::scenes().reset();
    }

    // Coins on: nothing bought yet but the green casino, which every player has.
    static void coinsOn(int coins) {
        noCoins = false;
        freeVersion = false;
        for (int item = SHOP_CUSTOM_BACKGROUND; item <= SHOP_UNDERWATER; ++item)
            shopSettings[item].value = item == SHOP_GREEN_CASINO ? 1 : 0;
        updateShop();
        info[INFO_COINS] = coins;
        updateInfo();
    }

    // What the database holds for a row, read afresh; memory keeps its own values.
    static int storedInfo(int row) {
        int memory = info[row];
        readInfo();
        int stored = info[row];
        info[row] = memory;
        return stored;
    }

    static void advance(engine::Millis ms) { engine::runtime().advance(ms); }
    static engine::Group& top() { return *engine::runtime().stage().top(); }
};

inline void collectTexts(const engine::Group& group, std::vector<const engine::Text*>& out) {
    for (const auto& child : group.children()) {
        if (!child->isVisible) continue;
        if (child->kind() == engine::DisplayObject::Kind::Text)
            out.push_back(static_cast<const engine::Text*>(child.get()));
        else if (child->kind() == engine::DisplayObject::Kind::Group)
            collectTexts(static_cast<const engine::Group&>(*child), out);
    }
}

inline const engine::Text* findText(const engine::Group& group, const std::string& text) {
    std::vector<const engine::Text*> texts;
    collectTexts(group, texts);
    for (const auto* t : texts)
        if (t->text() == text) return t;
    return nullptr;
}

inline void tapObject(const engine::DisplayObject& object) {
    auto p = object.contentPosition();
    engine::runtime().tap(p.x, p.y);
}
