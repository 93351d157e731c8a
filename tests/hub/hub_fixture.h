#pragma once
// The hub's screens through the real start-up on the headless backend: every scene the game
// registers, with the screens each test does not look at replaced by landings that only
// remember what they were given.

#include "support/game_fixture.h"
#include "support/test_config.h"

#include "app/back_key.h"
#include "app/config.h"
#include "app/constants.h"
#include "app/globals.h"
#include "app/screen_kit.h"
#include "storage/rows.h"

#include "engine/audio/audio.h"
#include "engine/net/connection.h"
#include "engine/platform/console.h"
#include "engine/ui/window.h"

#include <functional>
#include <string>
#include <vector>

struct Landing : engine::Scene {
    // Static because the scene manager builds each landing through a factory, so a test holds no
    // instance to ask. Both fields outlive the scene, and set-up resets them after start-up.
    static inline engine::SceneParams given;
    static inline int backPresses = 0;
    void create(engine::Group& screen, const engine::SceneParams& params) override {
        given = params;
        androidKeyInit([] { ++backPresses; });
        screen.add<engine::Rect>(10, 10)->name = "landing";
    }
    void enter(const engine::SceneParams&) override { isCreateScene = false; }
};

// The addresses and the app id the hub's controls lead to, as an operator configures them.
inline const std::vector<std::string> CONFIGURED_ADDRESSES = {
    "homepage=https://maker.example/",
    "rate_url=https://store.example/freecell",
    "rate_url_free=https://store.example/freecell-free",
    "game_page=https://maker.example/freecell/",
    "share_picture=https://maker.example/icon256.png",
    "facebook_app_id=4242"};

class HubTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        keepConsole();
        config = testConfig(CONFIGURED_ADDRESSES);
        startUp();
        Landing::given.clear();
        Landing::backPresses = 0;
    }

    static void advance(engine::Millis ms) { engine::runtime().advance(ms); }
    static void land(const std::string& name) {
        engine::scenes().registerScene(name, [] { return std::make_unique<Landing>(); });
    }
    static void go(const std::string& name, engine::SceneParams params = {}) {
        // The 300 ms that follow outlast the 250 ms fade, so the transition is over on return. A
        // failed assertion ends only this helper; the calling test runs on.
        ASSERT_TRUE(engine::scenes().gotoScene(name, {ANIM_FADE, 250, std::move(params)}));
        advance(300);
    }
    static std::string current() { return engine::scenes().currentName(); }
    static engine::Group& view() { return *engine::scenes().current()->view; }

    static void backKey() {
        engine::runtime().key("back", engine::KeyEvent::Phase::Down);
        engine::runtime().key("back", engine::KeyEvent::Phase::Up);
    }
    // The middle of the local bounds is carried through the parent's world matrix, or the identity
    // for an object without a parent, which gives the stage point that a tap needs.
    static engine::Point centre(const engine::DisplayObject& object) {
        double x0, y0, x1, y1;
        object.localBounds(x0, y0, x1, y1);
        auto parent = object.parent() ? object.parent()->worldMatrix() : engine::Matrix();
        return parent.apply({(x0 + x1) / 2, (y0 + y1) / 2});
    }
    static void tap(const engine::DisplayObject& object) {
        auto p = centre(object);
        engine::runtime().tap(p.x, p.y);
    }
    static void tap(const engine::Group& group, const std::string& name) {
        auto object = group.findByName(name);
        ASSERT_TRUE(object) << name;
        tap(*object);
    }

    // Every object below `group`, depth first, that satisfies `wanted`.
    static void collect(const engine::Group& group,
                        const std::function<bool(const engine::DisplayObject&)>& wanted,
                        std::vector<engine::DisplayObject*>& out) {
        // The starting group itself is never offered to the predicate. A group that matches is
        // still searched, so its descendants can be found too.
        for (const auto& child : group.children()) {
            if (wanted(*child)) out.push_back(child.get());
            if (child->kind() == engine::DisplayObject::Kind::Group)
                collect(static_cast<const engine::Group&>(*child), wanted, out);
        }
    }
    static std::vector<std::string> texts(const engine::Group& group) {
        std::vector<engine::DisplayObject*> found;
        collect(
            group,
            [](const engine::DisplayObject& o) {
                return o.kind() == engine::DisplayObject::Kind::Text;
            },
            found);
        std::vector<std::string> out;
        for (auto* o : found)
            out.push_back(static_cast<engine::Text*>(o)->text());
        return out;
    }
    static bool hasText(const engine::Group& group, const std::string& text) {
        auto all = texts(group);
        return std::find(all.begin(), all.end(), text) != all.end();
    }
};
