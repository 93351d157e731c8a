#pragma once
// The challenge screens through the real start-up on the headless backend, with a logged-in
// player and a game server whose answers the test scripts.

#include "scripted_server.h"
#include "support/display_texts.h"
#include "support/game_fixture.h"
#include "support/landing.h"

#include "app/config.h"
#include "app/constants.h"
#include "app/globals.h"
#include "app/screen_kit.h"
#include "screens/challenge_mode.h"
#include "screens/declare_winner.h"

#include "engine/net/connection.h"
#include "engine/net/http.h"
#include "engine/platform/console.h"

#include <vector>

class OnlineFixture : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        keepConsole();
        auto [width, height] = screen;
        if (screen != std::pair{960, 640}) startRuntime(width, height);
        startUp(thisMachine(width, height));
        engine::scenes().reset();
        engine::scenes().registerScene(SCENE_CHALLENGE_MODE,
                                       [] { return std::make_unique<ChallengeMode>(); });
        engine::scenes().registerScene(SCENE_DECLARE_WINNER,
                                       [] { return std::make_unique<DeclareWinner>(); });
        for (const auto& name :
             {SCENE_MAIN_MENU, SCENE_GAME, SCENE_LEADERBOARD, SCENE_ONLINE_ME, SCENE_HELP})
            engine::scenes().registerScene(name, [] { return std::make_unique<Landing>(); });
        server = std::make_unique<ScriptedServer>(folder / "server");
        config.values["server_url"] = server->baseUrl();
        config.values[GRAPH_URL_SETTING] = server->baseUrl() + "graph/";
        me.id = "1001";
        me.username = "alice";
        me.country = 5;
    }
    void TearDown() override {
        engine::cancelAllHttpRequests();
        server.reset();
        GameFixture::TearDown();
    }

    static void advance(engine::Millis ms) { engine::runtime().advance(ms); }
    // Runs the clock past a scene's fade until every request has its answer and the loading
    // overlay has gone.
    static void settle() {
        advance(300);
        for (int i = 0; i < 2000 && (engine::httpRequestsInFlight() > 0 || loadingPage.lock()); ++i)
            advance(50);
        advance(100);
    }
    static std::string current() { return engine::scenes().currentName(); }
    static engine::Group& view() { return *engine::scenes().current()->view; }
    // Taps the middle of what the object draws.
    static void tapAt(const engine::DisplayRef& object) {
        ASSERT_TRUE(object);
        double x0, y0, x1, y1;
        object->localBounds(x0, y0, x1, y1);
        engine::Point middle{(x0 + x1) / 2, (y0 + y1) / 2};
        auto p = object->parent() ? object->parent()->worldMatrix().apply(middle) : middle;
        engine::runtime().tap(p.x, p.y);
    }

    std::pair<int, int> screen{960, 640}; // the screen's size in pixels
    std::unique_ptr<ScriptedServer> server;
};
