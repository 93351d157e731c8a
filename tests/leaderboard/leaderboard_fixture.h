#pragma once
// The game on the headless backend with only the leaderboard screen of its own, talking to a real
// brindle-server through a recorder that keeps every form it passes on, and a stand-in for the
// Graph API that checks the server's Facebook tokens and hands the game profile pictures.

#include "support/game_fixture.h"
#include "support/landing.h"
#include "support/test_config.h"

#include "app/config.h"
#include "app/constants.h"
#include "app/globals.h"
#include "app/screen_kit.h"
#include "online/open_leaderboard.h"
#include "screens/leaderboard.h"
#include "sound/pump.h"
#include "stand_ins.h"
#include "startup/lifecycle.h"
#include "support/server_process.h"

#include "engine/fx/bitmap_text.h"
#include "engine/platform/console.h"
#include "engine/ui/alert.h"

#include <sqlite3.h>

namespace lbtest {

constexpr int CHALLENGE_BOARD = 1, SCORE_BOARD = 2;

class LeaderboardFixture : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        keepConsole();
        startRuntime(pixelWidth, pixelHeight);
        startUp(thisMachine(pixelWidth, pixelHeight));
        world.reset(); // no saved scope unless a test gives one
        config = testConfig({"server_url=" + recorder.url(), "facebook_graph_url=" + graph.url()});
        engine::scenes().reset();
        engine::scenes().registerScene(SCENE_LEADERBOARD,
                                       [] { return std::make_unique<Leaderboard>(); });
        for (const auto& name : {SCENE_MAIN_MENU, SCENE_LOGIN_MENU, SCENE_LOGIN_CUSTOM,
                                 SCENE_DECLARE_OFFLINE, SCENE_HELP})
            engine::scenes().registerScene(name, [] { return std::make_unique<Landing>(); });
        engine::scenes().gotoScene(SCENE_MAIN_MENU);
    }
    void TearDown() override {
        engine::cancelAllHttpRequests();
        GameFixture::TearDown();
    }

    // A Facebook player on the server; its score board total is `score`.
    void makePlayer(const std::string& id, const std::string& name, long long score,
                    int country = 44) {
        ASSERT_EQ(server
                      .post("createUser.php", {{"id", id},
                                               {"player1", name},
                                               {"country", std::to_string(country)},
                                               {"fbID", id},
                                               {"pwd", id},
                                               {"fbToken", "good-" + id}})
                      .body,
                  "OK");
        if (score > 0) upload(id, score);
    }
    // Adds quick-game points to a player's total, as a leaderboard request does. The server takes
    // no more points at once than the time since the last upload could earn, so the player's
    // upload clock is first set back to the epoch: an account old enough for any total.
    void upload(const std::string& id, long long score) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((server.folder() + "/test.db").c_str(), &db), SQLITE_OK);
        sqlite3_busy_timeout(db, 10000);
        sqlite3_stmt* age = nullptr;
        sqlite3_prepare_v2(db, "UPDATE players SET upload_clock = 0 WHERE id = ?1", -1, &age,
                           nullptr);
        sqlite3_bind_text(age, 1, id.c_str(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(age), SQLITE_DONE) << sqlite3_errmsg(db);
        sqlite3_finalize(age);
        sqlite3_close(db);
        ASSERT_TRUE(server
                        .postJson("leaderboardSelect.php", {{"player", id},
                                                            {"type", "1"},
                                                            {"leaderboardID", "2"},
                                                            {"score", std::to_string(score)},
                                                            {"playerName", ""},
                                                            {"world", "1"}})
                        .is_array());
    }
    static void logIn(const std::string& id, const std::string& name, int country = 44) {
        me.id = id;
        me.username = name;
        me.fbID = id;
        me.country = country;
        me.loginMethod = 2;
        me.session = servertest::sessionOf(id); // as its login on this device would keep it
    }

    // Opens the board the way the other screens do, and waits for its first page.
    void open(int board) {
        // The screen is always entered from another one.
        if (engine::scenes().currentName() == SCENE_LEADERBOARD)
            engine::scenes().gotoScene(SCENE_MAIN_MENU);
        size_t before = leaderboardRequests().size();
        openLeaderboard(board);
        waitForAnswer(before);
    }
    // Waits until the request after the first `before` ones has been answered and drawn.
    void waitForAnswer(size_t before) {
        ASSERT_TRUE(pumpUntil([&] {
            return leaderboardRequests().size() > before && engine::httpRequestsInFlight() == 0;
        }));
        engine::runtime().advance(700); // the overlay's fade and the list's scroll
    }
    std::vector<Sent> leaderboardRequests() const {
        std::vector<Sent> found;
        for (const auto& sent : recorder.sent())
            if (sent.path == "/BrindleSolitaire/php/leaderboardSelect.php") found.push_back(sent);
        return found;
    }

    static engine::Group& view() { return *engine::scenes().current()->view; }
    static engine::ui::ScrollView& list() {
        return static_cast<engine::ui::ScrollView&>(*view().findByName("list"));
    }
    static int rowCount() { return list().content().numChildren(); }
    static engine::Group& row(int i) {
        return static_cast<engine::Group&>(*list().content().child(i - 1));
    }
    static std::string textOf(engine::Group& group, const std::string& name) {
        auto found = group.findByName(name);
        if (!found) return "<none>";
        if (auto* text = dynamic_cast<engine::Text*>(found.get())) {
            return text->text();
        }
        if (auto* bitmap = dynamic_cast<engine::fx::BitmapText*>(found.get()))
            return bitmap->text();
        return "<not a text>";
    }
    static engine::Text& label(const std::string& button) {
        auto group = std::static_pointer_cast<engine::Group>(view().findByName(button));
        return static_cast<engine::Text&>(*group->child(1));
    }
    static void press(const std::string& name) {
        auto object = view().findByName(name);
        ASSERT_TRUE(object) << name;
        auto p = object->contentPosition();
        engine::runtime().tap(p.x, p.y);
    }
    // Presses a mode or scope button and waits for the page it asks for.
    void pressAndWait(const std::string& name) {
        size_t before = leaderboardRequests().size();
        press(name);
        waitForAnswer(before);
    }

    Graph graph;
    int pixelWidth = 960, pixelHeight = 640;
    servertest::ServerProcess server{{"--facebook-graph-url", graph.url()}};
    Recorder recorder{server.port()};
};

} // namespace lbtest
