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

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class ShopFixture : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // What the machine offers for photos is the test's to say: no session bus (a portal
        // there would open for real), and the chooser programs a test puts in `bin` once it
        // narrows the PATH to it (after starting any bus of its own, whose daemon is found on
        // the PATH).
        path = std::getenv("PATH") ? std::getenv("PATH") : "";
        for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"})
            if (const char* value = std::getenv(name)) environment.emplace_back(name, value);
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
        bin = folder / "bin";
        std::filesystem::create_directories(bin);
        keepConsole();
        startUp();
        engine::scenes().reset();
    }
    void TearDown() override {
        ::setenv("PATH", path.c_str(), 1);
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        ::unsetenv("XDG_RUNTIME_DIR");
        for (const auto& [name, value] : environment)
            ::setenv(name.c_str(), value.c_str(), 1);
        GameFixture::TearDown();
    }

    void narrowPath() const { ::setenv("PATH", bin.c_str(), 1); }
    // A chooser program on the PATH that answers as the player would: notes its arguments in
    // `args`, prints `chosen` and exits with `status`.
    void chooserAnswers(const std::string& chosen, int status,
                        const std::string& program = "zenity") {
        narrowPath();
        auto script = bin / program;
        std::ofstream(script) << "#!/bin/sh\necho \"$@\" > '" << (folder / "args").string()
                              << "'\nprintf '%s\\n' '" << chosen << "'\nexit " << status << "\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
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

    std::string path;
    std::vector<std::pair<std::string, std::string>> environment; // as the machine had it
    std::filesystem::path bin;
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
