// A player's login and challenge results across restarts, against a real game server: the saved
// login with its session, and every result stored on this device reaching the server.

#include "account_screens_fixture.h"

#include "accounts/session.h"
#include "online/offline_games.h"
#include "storage/offline_game.h"

namespace {

const std::string HOST = "17660000000001", JOINER = "17660000000002";

class OnlineResults : public AccountScreens {
  protected:
    nlohmann::json startChallenge(const std::string& player) {
        nlohmann::json deck = nlohmann::json::array();
        for (int card = 52; card >= 1; --card)
            deck.push_back(card);
        return server->postJson(
            "game2015.php",
            {{"player", player}, {"playerName", "p"}, {"deck", deck.dump()}, {"oppNot", ""}});
    }
    // Two challenge games between HOST and JOINER, both joined; answers their ids.
    std::vector<long long> twoGames() {
        std::vector<long long> ids;
        for (int i = 0; i < 2; ++i) {
            long long game = startChallenge(HOST)[1];
            EXPECT_EQ(startChallenge(JOINER)[1], game);
            ids.push_back(game);
        }
        return ids;
    }
    // The score the server holds for the joiner in a game, from the joiner's game list.
    nlohmann::json joinersScore(long long game) {
        for (const auto& row : server->postJson("gameSelect2015.php", {{"player", JOINER}}))
            if (row[0] == game) return row[7];
        return nullptr;
    }
    void start() { engine::runtime().sendSystemEvent(engine::SystemEvent::Start); }
};

TEST_F(OnlineResults, TheSavedLoginWithItsSessionSurvivesARestartAndGoesWithTheLogout) {
    createAccount(HOST, "hosta", "secret");
    createAccount(JOINER, "joe", "secret");
    showLoading(CONNECTING);
    bool done = false;
    varnoLoginUser("joe", passwordDigest("secret"), [&] { done = true; }, {});
    ASSERT_TRUE(settle());
    ASSERT_TRUE(done);
    me.loginMethod = 1;
    afterLogin();
    std::string session = me.session.value_or("");
    ASSERT_EQ(session.size(), 64u);

    // A killed game left its points in the record; the next start restores the login and sends
    // them silently, with no time bonus.
    long long game = twoGames()[0];
    me = Player{};
    insertOfflineGame(game, JOINER, 0, 0, false, 9);
    updateOfflineGame(game, 630, 0);
    start();
    EXPECT_EQ(me.username, "joe");
    EXPECT_EQ(me.session, session);
    ASSERT_TRUE(settle());
    EXPECT_EQ(joinersScore(game), 630);
    EXPECT_EQ(offlineGameExists(), 0);
    EXPECT_TRUE(takeAlerts().empty());

    parseLogout();
    EXPECT_TRUE(savedLogin().is_null());
    start();
    EXPECT_FALSE(me.username);
}

TEST_F(OnlineResults, EveryStoredResultReachesTheServer) {
    createAccount(HOST, "hosta", "secret");
    createAccount(JOINER, "joe", "secret");
    auto games = twoGames();
    me.id = JOINER;
    me.username = "joe";
    me.session = servertest::sessionOf(JOINER);
    insertOfflineGame(games[0], JOINER, 300, 0, false, 9);
    insertOfflineGame(games[1], JOINER, 1378, 0, false, 9);
    checkOfflineGames();
    ASSERT_TRUE(settle());
    EXPECT_EQ(joinersScore(games[0]), 300);
    EXPECT_EQ(joinersScore(games[1]), 1378);
    EXPECT_EQ(offlineGameExists(), 0);
}

TEST_F(OnlineResults, WithoutAConnectionAResultIsKeptAndSentAtTheNextStart) {
    createAccount(HOST, "hosta", "secret");
    createAccount(JOINER, "joe", "secret");
    long long game = twoGames()[0];
    me.id = JOINER;
    me.username = "joe";
    me.session = servertest::sessionOf(JOINER);
    me.loginMethod = 1;
    parseSessionTokenSave();
    insertOfflineGame(game, JOINER, 0, 0, false, 9);
    engine::setForcedOffline(true);
    scoreGame(game, 1378 + 200, 200, JOINER, false, true);
    settle();
    EXPECT_EQ(joinersScore(game), 0) << "nothing was sent";
    EXPECT_EQ(getOfflineGame().at(0).score, 1578);

    engine::setForcedOffline(false);
    start();
    ASSERT_TRUE(settle());
    // The whole score is resent, with the time bonus inside it.
    EXPECT_EQ(joinersScore(game), 1578);
    EXPECT_EQ(offlineGameExists(), 0);
}

} // namespace
