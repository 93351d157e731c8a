#pragma once
// A launched headless game whose game server is a recording stand-in on 127.0.0.1, with helpers to
// wait for answers on the virtual clock and to read the alerts on screen.

// First: its locals would shadow the game's global records declared before it.
#include "support/test_config.h"

#include "support/game_fixture.h"
#include "support/recording_server.h"

#include "app/config.h"
#include "app/globals.h"

#include "engine/display/display.h"
#include "engine/net/connection.h"
#include "engine/net/http.h"
#include "engine/platform/console.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ServerClientTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::setConsoleSink([](const std::string&) {});
        // The main menu is up before the stand-in is: what the menu asks for by itself on entry
        // goes to a closed port, and each test's requests are its own.
        config = testConfig();
        launch();
        engine::runtime().advance(600);
        settle();
        server = std::make_unique<RecordingServer>();
        config.values["server_url"] = server->url();
        me = Player{};
    }
    void TearDown() override {
        engine::cancelAllHttpRequests();
        engine::setForcedOffline(false);
        server.reset();
        me = Player{};
        engine::setConsoleSink({});
        GameFixture::TearDown();
    }

    void logIn(const std::string& id = "p1", const std::string& name = "ada") {
        me.id = id;
        me.username = name;
        me.session = "token-of-" + id;
        me.loginMethod = 1;
        me.country = 13;
    }

    // Runs the clock until every request has been answered.
    static void settle() {
        for (int i = 0; i < 400 && engine::httpRequestsInFlight() > 0; ++i)
            engine::runtime().advance(25);
        engine::runtime().advance(25);
    }

    // Every text of the alerts on screen, in the order drawn.
    static std::vector<std::string> alertTexts() {
        std::vector<std::string> texts;
        std::function<void(const engine::Group&)> walk = [&](const engine::Group& group) {
            for (auto& child : group.children()) {
                if (child->kind() == engine::DisplayObject::Kind::Text)
                    texts.push_back(static_cast<const engine::Text&>(*child).text());
                else if (child->kind() == engine::DisplayObject::Kind::Group)
                    walk(static_cast<const engine::Group&>(*child));
            }
        };
        walk(*engine::runtime().stage().alerts());
        return texts;
    }

    std::unique_ptr<RecordingServer> server;
};
