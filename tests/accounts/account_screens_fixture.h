#pragma once
// The account screens through the real start-up on the headless backend, talking to a real
// brindle-server process on an ephemeral port. Screens outside the test are stand-ins that only
// remember what they were given.

#include "support/game_fixture.h"
#include "support/landing.h"

#include "accounts/account_requests.h"
#include "accounts/choose_country.h"
#include "app/config.h"
#include "app/constants.h"
#include "app/globals.h"
#include "app/message_box.h"
#include "app/screen_kit.h"
#include "support/server_process.h"

#include "engine/net/connection.h"
#include "engine/net/http.h"
#include "engine/platform/console.h"
#include "engine/ui/window.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

inline void collectTexts(const engine::Group& group, std::vector<std::string>& out) {
    for (const auto& child : group.children()) {
        if (!child->isVisible) continue;
        if (child->kind() == engine::DisplayObject::Kind::Text)
            out.push_back(static_cast<const engine::Text&>(*child).text());
        else if (child->kind() == engine::DisplayObject::Kind::Group)
            collectTexts(static_cast<const engine::Group&>(*child), out);
    }
}

class AccountScreens : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        keepConsole();
        auto [width, height] = screen;
        if (screen != std::pair{960, 640}) startRuntime(width, height);
        startUp(thisMachine(width, height));
        engine::scenes().reset();
        server = std::make_unique<servertest::ServerProcess>();
        config.values["server_url"] = server->url();
        me = Player{};
        Global.actionAfterLogin = 1;
        for (const auto& name : {SCENE_CHALLENGE_MODE, SCENE_LEADERBOARD, SCENE_MAIN_MENU})
            land(name);
    }
    void TearDown() override {
        engine::cancelAllHttpRequests();
        server.reset();
        GameFixture::TearDown();
    }

    template <class S> static void registerScreen(const std::string& name) {
        engine::scenes().registerScene(name, [] { return std::make_unique<S>(); });
    }
    static void land(const std::string& name) { registerScreen<Landing>(name); }
    static void advance(engine::Millis ms) { engine::runtime().advance(ms); }
    static void go(const std::string& scene) {
        ASSERT_TRUE(engine::scenes().gotoScene(scene, {ANIM_FADE, 300, {}}));
    }
    // Frames until `done` holds, the network answering in real time meanwhile.
    static bool advanceUntil(const std::function<bool()>& done, int frames = 2000) {
        for (int i = 0; i < frames && !done(); ++i)
            advance(16);
        return done();
    }
    // Until the requests in flight are answered and their overlays have faded.
    static bool settle() {
        bool answered = advanceUntil([] { return engine::httpRequestsInFlight() == 0; });
        advance(600);
        return answered;
    }
    static std::string current() { return engine::scenes().currentName(); }
    static engine::Group& view() { return *engine::scenes().current()->view; }
    static void tapAt(engine::Point p) { engine::runtime().tap(p.x, p.y); }
    static void tapNamed(const std::string& name, double dx = 0) {
        auto object = view().findByName(name);
        ASSERT_TRUE(object) << name;
        auto p = object->contentPosition();
        engine::runtime().tap(p.x + dx, p.y);
    }
    static void backKey() {
        engine::runtime().key("back", engine::KeyEvent::Phase::Down);
        engine::runtime().key("back", engine::KeyEvent::Phase::Up);
    }
    static std::vector<std::string> texts(const engine::Group& group) {
        std::vector<std::string> out;
        collectTexts(group, out);
        return out;
    }
    static bool shows(const std::string& text) {
        auto all = texts(view());
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    // Title and message of each native alert, oldest first; each is then closed.
    static std::vector<std::string> takeAlerts() {
        std::vector<std::string> out;
        auto layer = engine::runtime().stage().alerts();
        for (const auto& alert : layer->children()) {
            auto words = texts(static_cast<const engine::Group&>(*alert));
            out.push_back(words.size() >= 2 ? words[0] + ": " + words[1] : "?");
        }
        layer->removeAll();
        return out;
    }
    // The title and caption of the message box, or "" when none is open.
    static std::string messageBox() {
        auto box = engine::ui::findWindow(MSGBOX);
        if (!box) return "";
        auto words = texts(*box);
        std::string joined;
        for (const auto& w : words)
            joined += (joined.empty() ? "" : " | ") + w;
        return joined;
    }
    static bool loadingShown() { return !loadingPage.expired(); }

    nlohmann::json savedLogin() const {
        std::ifstream file(documents() / "lq_st.txt");
        return file ? nlohmann::json::parse(file, nullptr, false) : nlohmann::json();
    }
    // An account made on the server directly, as another device would have made it.
    void createAccount(const std::string& id, const std::string& name, const std::string& password,
                       const std::string& country = "NULL") {
        auto reply = server->post("createUser.php", {{"id", id},
                                                     {"player1", name},
                                                     {"country", country},
                                                     {"fbID", "NULL"},
                                                     {"pwd", passwordDigest(password)}});
        ASSERT_EQ(reply.body, "OK");
    }
    // The server's rating row of a player: rating, wins, losses, ties, name, country, coins.
    nlohmann::json ratingRow(const std::string& id) const {
        auto rows = server->postJson("ELO.php", {{"id", id}});
        return rows.is_array() && !rows.empty() ? rows[0] : nlohmann::json();
    }

    std::pair<int, int> screen{960, 640}; // the screen's size in pixels
    std::unique_ptr<servertest::ServerProcess> server;
};
