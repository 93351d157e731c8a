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
        ASSERT_EQ(engine::scenes().currentName(), SCENE_MAIN_MENU);
        logIn();
        insertOfflineGame(77, "p1", 0, 0, true, 9);
    }
    std::vector<RecordedRequest> resultsSent() {
        std::vector<RecordedRequest> sent;
        for (auto& request : server->requests())
            if (request.endpoint == "gameScoreUpdate.php") sent.push_back(request);
        return sent;
    }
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
    for (std::string refusal : {"ok", "e6"}) {
        server->reply("gameScoreUpdate.php", {refusal});
        scoreGame(77, 1400, 22, "p1", false, true);
        settle();
        EXPECT_THAT(alertTexts(), ElementsAre(PLAY_CHALLENGE, refusal, OK));
        EXPECT_THAT(storedGames(), ElementsAre(77));
        EXPECT_EQ(engine::scenes().currentName(), SCENE_MAIN_MENU);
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

TEST_F(ScoreGame, SilentSendingShowsNothingWhateverTheAnswer) {
    server->reply("gameScoreUpdate.php", {"e6", 503});
    scoreGame(77, 900, 0, "p1", true, false);
    config.values["server_url"] = "http://127.0.0.1:1/";
    scoreGame(77, 900, 0, "p1", true, false);
    settle();
    EXPECT_TRUE(alertTexts().empty());
    EXPECT_THAT(storedGames(), ElementsAre(77));
}

TEST_F(ScoreGame, EveryStoredResultOfThePlayerIsResentOldestFirstAndOnlyAcceptedOnesGo) {
    updateOfflineGame(77, 640, 0);
    insertOfflineGame(78, "someone-else", 300, 0, false, 9);
    insertOfflineGame(79, "p1", 1378, 0, false, 9);
    updateOfflineGame(79, 1378, 120); // a bonus kept in the record is not resent
    // The newer result is accepted, the older refused: the older one must survive.
    server->replyBy("gameScoreUpdate.php", [](const RecordedRequest& request) {
        return ScriptedReply{request.field("id") == "77" ? "e6" : "OK"};
    });
    checkOfflineGames();
    settle();
    auto sent = server->requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].field("id"), "77");
    EXPECT_EQ(sent[0].field("score"), "640");
    EXPECT_EQ(sent[1].field("id"), "79");
    EXPECT_EQ(sent[1].field("score"), "1378");
    EXPECT_EQ(sent[1].field("hands"), "0");
    EXPECT_EQ(sent[1].field("playerID"), "p1");
    EXPECT_THAT(storedGames(), ElementsAre(77, 78));
    EXPECT_TRUE(alertTexts().empty());
    EXPECT_EQ(engine::scenes().currentName(), SCENE_MAIN_MENU);
}

// Only a 2xx "OK" is an acceptance; a refusal that a resend could not change drops the record, and
// every other answer keeps it for the next resend.
TEST_F(ScoreGame, AResultIsDroppedOnlyWhenAcceptedOrRefusedForGood) {
    struct Case {
        ScriptedReply reply;
        bool kept;
        std::string shown;
    };
    const Case cases[] = {
        {{"OK", 500}, true, NETWORK_ERROR}, // an error page, whatever it says
        {{"OK", 302}, true, NETWORK_ERROR},
        {{"e6", 503}, true, "e6"}, // the server could not, this time
        {{"e4", 401}, true, "e4"}, // the session: kept for the next login
        {{"e4", 403}, true, "e4"}, // another player's session
        {{"<html>", 200}, true, "<html>"},
        {{"e1", 400}, false, "e1"}, // malformed
        {{"e3", 200}, false, "e3"}, // no such game
        {{"e5", 200}, false, "e5"}, // a score no game ends with
        {{"e4", 200}, false, "e4"}, // closed without this result, or not the player's
        {{" OK\n", 200}, false, ""},
    };
    setSessionRefusedHandler({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.body + " " + std::to_string(c.reply.status));
        if (storedGames().empty()) insertOfflineGame(77, "p1", 0, 0, true, 9);
        server->reply("gameScoreUpdate.php", c.reply);
        scoreGame(77, 1400, 22, "p1", false, true);
        settle();
        EXPECT_EQ(storedGames().size(), c.kept ? 1u : 0u);
        if (c.shown.empty())
            EXPECT_TRUE(alertTexts().empty());
        else
            EXPECT_THAT(alertTexts(), ElementsAre(PLAY_CHALLENGE, c.shown, OK));
        engine::runtime().stage().alerts()->removeAll();
    }
}

TEST_F(ScoreGame, OneResendRunsAtATime) {
    insertOfflineGame(78, "p1", 300, 0, false, 9);
    server->reply("gameScoreUpdate.php", {"e6", 503});
    checkOfflineGames();
    checkOfflineGames(); // the lobby, entered while the start's resend runs
    settle();
    auto sent = resultsSent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].field("id"), "77");
    EXPECT_EQ(sent[1].field("id"), "78");
    // Once it has ended, the next one runs.
    checkOfflineGames();
    settle();
    EXPECT_EQ(resultsSent().size(), 4u);
    EXPECT_THAT(storedGames(), ElementsAre(77, 78));
}

TEST_F(ScoreGame, AResendRefusedForItsSessionKeepsTheRestForTheNextLogin) {
    insertOfflineGame(78, "p1", 300, 0, false, 9);
    server->reply("gameScoreUpdate.php", {"e4", 401});
    checkOfflineGames();
    settle();
    EXPECT_EQ(resultsSent().size(), 1u) << "the player is logged out after the first";
    EXPECT_FALSE(me.username);
    EXPECT_THAT(storedGames(), ElementsAre(77, 78));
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
