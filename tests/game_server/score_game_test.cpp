// Sending challenge results: the offline-game record is kept until the server accepts its
// result, whatever happens on the way.

#include "server_fixture.h"

#include "online/game_server.h"
#include "online/offline_games.h"

#include "app/constants.h"
#include "storage/offline_game.h"

#include "engine/scene/scene.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

// An empty scene is enough here, because these tests look only at the name of the current scene
// and not at what it draws.
struct StandIn : engine::Scene {
    void create(engine::Group&, const engine::SceneParams&) override {}
};

class ScoreGame : public ServerClientTest {
  protected:
    void SetUp() override {
        ServerClientTest::SetUp();
        for (const std::string& name : {SCENE_CHALLENGE_MODE, SCENE_SETTINGS})
            engine::scenes().registerScene(name, [] { return std::make_unique<StandIn>(); });
        engine::runtime().advance(600); // the start's fade to the main menu
        // An accepted result changes the scene only from the main menu, so the tests would prove
        // nothing if they started elsewhere.
        ASSERT_EQ(engine::scenes().currentName(), SCENE_MAIN_MENU);
        logIn();
        // The record starts with score 0 and hands 0, so a later 1400 and 22 can only have been
        // written by scoreGame.
        insertOfflineGame(77, "p1", 0, 0, true, 9);
    }
    // Ids come in the order getOfflineGame returns the records, which lets the tests check the
    // order as well as what is left.
    std::vector<int> storedGames() {
        std::vector<int> ids;
        for (auto& game : getOfflineGame())
            ids.push_back(static_cast<int>(game.gameID));
        return ids;
    }
};

TEST_F(ScoreGame, AcceptedResultDeletesItsRecordAndLeadsFromTheMainMenuToTheLobby) {
    server->reply("gameScoreUpdate.php", {" OK\n"});
    // scoreGame returns before the answer is handled, so the checks up to settle() see the record
    // while its request is still open. The fifth argument is false here, which lets failures raise
    // an alert.
    scoreGame(77, 1400, 22, "p1", false, true);
    // Stored before it is sent.
    EXPECT_EQ(getOfflineGame().at(0).score, 1400);
    EXPECT_EQ(getOfflineGame().at(0).hands, 22);
    settle();
    EXPECT_TRUE(storedGames().empty());
    // The answer only starts the change of scene, and the clock has to run on for it to finish.
    engine::runtime().advance(400);
    EXPECT_EQ(engine::scenes().currentName(), SCENE_CHALLENGE_MODE);
    EXPECT_TRUE(alertTexts().empty());
}

TEST_F(ScoreGame, AcceptedResultLeavesAnyOtherScreenAlone) {
    engine::scenes().gotoScene(SCENE_SETTINGS);
    engine::runtime().advance(100);
    // No reply is scripted, so the recording server's default answer has to count as accepted for
    // the record to go.
    scoreGame(77, 1400, 22, "p1", false, true);
    settle();
    EXPECT_TRUE(storedGames().empty());
    EXPECT_EQ(engine::scenes().currentName(), SCENE_SETTINGS);
}

TEST_F(ScoreGame, RefusedResultIsShownAsTheServerSaysAndKept) {
    // "ok" is refused because the case of the answer counts. The second round can send game 77
    // again only because the first refusal kept its record.
    for (std::string refusal : {"ok", "e5"}) {
        server->reply("gameScoreUpdate.php", {refusal});
        scoreGame(77, 1400, 22, "p1", false, true);
        settle();
        EXPECT_THAT(alertTexts(), ElementsAre(PLAY_CHALLENGE, refusal, OK));
        EXPECT_THAT(storedGames(), ElementsAre(77));
        EXPECT_EQ(engine::scenes().currentName(), SCENE_MAIN_MENU);
        // Without this the second round would read the first round's alert texts along with its
        // own.
        engine::runtime().stage().alerts()->removeAll();
    }
}

TEST_F(ScoreGame, ServerDownShowsTheNetworkErrorAndKeepsTheRecord) {
    // Nothing normally listens on port 1, so the connection fails and no answer arrives at all.
    config.values["server_url"] = "http://127.0.0.1:1/";
    scoreGame(77, 1400, 22, "p1", false, true);
    settle();
    EXPECT_THAT(alertTexts(), ElementsAre(PLAY_CHALLENGE, NETWORK_ERROR, OK));
    EXPECT_THAT(storedGames(), ElementsAre(77));
    EXPECT_EQ(getOfflineGame()[0].score, 1400);
}

TEST_F(ScoreGame, WithoutAConnectionNothingIsSentAndTheFinalScoreIsKept) {
    // The result is still written to the record when no request leaves, so it can be sent later.
    // TearDown switches the forced state off again.
    engine::setForcedOffline(true);
    scoreGame(77, 1400, 22, "p1", false, true);
    settle();
    EXPECT_TRUE(server->requests().empty());
    EXPECT_TRUE(alertTexts().empty());
    EXPECT_EQ(getOfflineGame().at(0).score, 1400);
    EXPECT_EQ(getOfflineGame().at(0).hands, 22);
}

// Passing true as the fifth argument silences both failures tried here, a refusal and an
// unreachable server. The record is kept all the same.
TEST_F(ScoreGame, SilentSendingShowsNothingWhateverTheAnswer) {
    server->reply("gameScoreUpdate.php", {"e4"});
    scoreGame(77, 900, 0, "p1", true, false);
    config.values["server_url"] = "http://127.0.0.1:1/";
    scoreGame(77, 900, 0, "p1", true, false);
    settle();
    EXPECT_TRUE(alertTexts().empty());
    EXPECT_THAT(storedGames(), ElementsAre(77));
}

TEST_F(ScoreGame, EveryStoredResultOfThePlayerIsResentOldestFirstAndOnlyAcceptedOnesGo) {
    // Of the three records, 77 and 79 belong to the logged-in player and are sent in that order.
    // 78 is another player's and must be neither sent nor deleted.
    updateOfflineGame(77, 640, 0);
    insertOfflineGame(78, "someone-else", 300, 0, false, 9);
    insertOfflineGame(79, "p1", 1378, 0, false, 9);
    updateOfflineGame(79, 1378, 120); // a bonus kept in the record is not resent
    // The newer result is accepted, the older refused: the older one must survive.
    server->replyBy("gameScoreUpdate.php", [](const RecordedRequest& request) {
        // The reply depends on the id in the request and not on arrival order, so the outcome is
        // the same whichever request the server handles first.
        return ScriptedReply{request.field("id") == "77" ? "e4" : "OK"};
    });
    checkOfflineGames();
    settle();
    auto sent = server->requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].field("id"), "77");
    EXPECT_EQ(sent[0].field("score"), "640");
    EXPECT_EQ(sent[1].field("id"), "79");
    EXPECT_EQ(sent[1].field("score"), "1378");
    // The record holds 120 by now, yet 0 goes out, and the score is sent as the stored 1378.
    EXPECT_EQ(sent[1].field("hands"), "0");
    EXPECT_EQ(sent[1].field("playerID"), "p1");
    // 77 stays because it was refused and 78 because it was never sent. Only 79 was accepted and
    // is gone.
    EXPECT_THAT(storedGames(), ElementsAre(77, 78));
    EXPECT_TRUE(alertTexts().empty());
    // Even an accepted result does not lead to the lobby when it is resent this way.
    EXPECT_EQ(engine::scenes().currentName(), SCENE_MAIN_MENU);
}

TEST_F(ScoreGame, NobodyLoggedInResendsNothing) {
    // SetUp logged p1 in and stored a record for that player, so there is something to resend and
    // only the missing player holds it back.
    me = Player{};
    checkOfflineGames();
    settle();
    EXPECT_TRUE(server->requests().empty());
}

TEST_F(ScoreGame, ARefusedSessionRunsTheHandlerAndKeepsTheResult) {
    int refusals = 0;
    // The handler captures a local by reference, so it has to be cleared before the test returns.
    setSessionRefusedHandler([&] { ++refusals; });
    // Both rounds send the same body, e4, and differ only in the HTTP status. It is the 401 that
    // runs the handler.
    server->reply("gameScoreUpdate.php", {"e4", 401});
    scoreGame(77, 1400, 22, "p1", true, true);
    settle();
    EXPECT_EQ(refusals, 1);
    EXPECT_THAT(storedGames(), ElementsAre(77));
    // A refusal of anything else is no refused session.
    server->reply("gameScoreUpdate.php", {"e4", 200});
    scoreGame(77, 1400, 22, "p1", true, true);
    settle();
    EXPECT_EQ(refusals, 1);
    setSessionRefusedHandler({});
}

} // namespace
