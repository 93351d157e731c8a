/*
 * Drives a running server through its HTTP endpoints and gives it a fake account service to ask. A
 * test builds the fake first, passes its url() to the server, then creates players, and after that
 * starts games, reports results or reads boards. The posting helpers keep no state: they turn
 * their arguments into form fields and hand back the reply, as plain text where the endpoint
 * answers with a code and as JSON where it answers with a list. What a test sees therefore depends
 * on the server it passes in and on the order of its calls.
 */
#pragma once
// What most server tests need: a stand-in for the Facebook Graph API on 127.0.0.1, players, decks
// and the observable state of a set of players.

#include "support/server_process.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace servertest {

// Answers GET /me?fields=id&access_token=T with {"id": X} when T is "good-" followed by X, the
// same a second late when T is "slow-" followed by X, and with a Graph error otherwise.
class FakeGraph {
  public:
    FakeGraph() {
        server_.Get("/me", [this](const httplib::Request& request, httplib::Response& response) {
            // Counted before the sleep, so a test can tell that a slow request is under way. The
            // handler runs on the server's own threads, hence the atomic.
            ++requests_;
            std::string token = request.get_param_value("access_token");
            bool slow = token.rfind("slow-", 0) == 0;
            if (slow) std::this_thread::sleep_for(std::chrono::seconds(1));
            if (request.get_param_value("fields") == "id" &&
                (slow || token.rfind("good-", 0) == 0)) {
                // Both prefixes are five characters long, so the same cut serves for both:
                // "slow-777" gives "777".
                response.set_content(nlohmann::json{{"id", token.substr(5)}}.dump(),
                                     "application/json");
                return;
            }
            response.status = 400;
            response.set_content(R"({"error":{"message":"Invalid OAuth access token."}})",
                                 "application/json");
        });
        // Takes a free port, so tests running side by side do not collide. Binding happens before
        // the thread starts, which makes url() valid once the constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~FakeGraph() {
        // stop() makes the listening call return. Without it the join would wait forever, and
        // without the join, destroying a running thread would end the program.
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int requests() const { return requests_; }

  private:
    std::atomic<int> requests_{0};
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

inline std::string digestOf(const std::string& password) {
    // Any 32 hexadecimal digits stand for a client's digest; the server never sees the password.
    std::string digest;
    // Adds the position to each character, so "secret" begins with 3 and 6: 115 + 0 and 101 + 1,
    // each modulo 16. The password must not be empty, as its length is a divisor.
    for (size_t i = 0; digest.size() < 32; ++i)
        digest += "0123456789abcdef"[(password[i % password.size()] + i) % 16];
    return digest;
}

// A Facebook account: its player id is its Facebook id. Answers the createUser reply body.
inline std::string makeFacebookPlayer(const ServerProcess& server, const std::string& id,
                                      const std::string& name,
                                      const std::string& country = "NULL") {
    // The token is built from the same id, so the fake graph confirms exactly the account that is
    // being created.
    return server
        .post("createUser.php", {{"id", id},
                                 {"player1", name},
                                 {"country", country},
                                 {"fbID", id},
                                 {"pwd", id},
                                 {"fbToken", "good-" + id}})
        .body;
}

inline std::string makeGamePlayer(const ServerProcess& server, const std::string& id,
                                  const std::string& name, const std::string& password,
                                  const std::string& country = "NULL") {
    // Here fbID is the text NULL and no fbToken is sent; the player is known by the password
    // digest instead.
    return server
        .post("createUser.php", {{"id", id},
                                 {"player1", name},
                                 {"country", country},
                                 {"fbID", "NULL"},
                                 {"pwd", digestOf(password)}})
        .body;
}

inline std::string shuffledDeck(unsigned seed) {
    std::vector<int> cards;
    for (int i = 1; i <= 52; ++i)
        cards.push_back(i);
    // A fixed seed repeats the same order with the same standard library, so a test can compare
    // decks. The result holds 1 to 52 once each, as JSON text.
    std::mt19937 random(seed);
    std::shuffle(cards.begin(), cards.end(), random);
    return nlohmann::json(cards).dump();
}

inline nlohmann::json start(const ServerProcess& server, const std::string& player,
                            const std::string& deck, const std::string& notAgainst = "") {
    // Answers [1, game] when a new game was opened and [0, game, deck] when a waiting one was
    // joined. An empty oppNot excludes nobody.
    return server.postJson(
        "game2015.php",
        {{"player", player}, {"playerName", "p" + player}, {"deck", deck}, {"oppNot", notAgainst}});
}

inline std::string report(const ServerProcess& server, long long game, const std::string& player,
                          int score, int timeBonus) {
    return server
        .post("gameScoreUpdate.php", {{"id", std::to_string(game)},
                                      {"score", std::to_string(score)},
                                      {"hands", std::to_string(timeBonus)},
                                      {"playerID", player}})
        .body;
}

inline nlohmann::json games(const ServerProcess& server, const std::string& player) {
    return server.postJson("gameSelect2015.php", {{"player", player}});
}

inline nlohmann::json rating(const ServerProcess& server, const std::string& player) {
    return server.postJson("ELO.php", {{"id", player}});
}

inline nlohmann::json board(const ServerProcess& server, const std::string& player, int type,
                            int boardId, int world, const std::string& score = "") {
    protocol::FormFields fields = {{"player", player},
                                   {"type", std::to_string(type)},
                                   {"leaderboardID", std::to_string(boardId)}};
    // An empty score leaves the field out, which makes the call a plain read. With a score, the
    // same request adds the points as well.
    if (!score.empty()) fields.push_back({"score", score});
    fields.push_back({"playerName", "p" + player});
    fields.push_back({"world", std::to_string(world)});
    return server.postJson("leaderboardSelect.php", fields);
}

// Everything the protocol lets one see of these players: their games, rating records and places
// on both boards.
inline std::string observableState(const ServerProcess& server,
                                   const std::vector<std::string>& players) {
    std::string state;
    for (const auto& player : players) {
        state += games(server, player).dump() + "\n";
        state += rating(server, player).dump() + "\n";
        // Type 2 asks for the page around the player, and world 1 for the board of all countries.
        for (int boardId : {1, 2})
            state += board(server, player, 2, boardId, 1).dump() + "\n";
    }
    // Meant to be compared as a whole with another such text, so both must list the players in the
    // same order.
    return state;
}

} // namespace servertest
