// What each request puts on the wire: its endpoint, its fields in order as the server decodes
// them, and the session header exactly on the requests that act for the player.

#include "server_fixture.h"

#include "online/challenge_requests.h"
#include "online/leaderboard_request.h"
#include "online/offline_games.h"
#include "online/profile_requests.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

// In a form body & and = separate fields, % starts an escape and + stands for a space, so a name
// left raw would split into other fields or come back changed. The accented letters and curly
// quotes take several bytes each in UTF-8.
const std::string AWKWARD_NAME = "Ana & Bo = 100% “çé” +1";

TEST_F(ServerClientTest, EveryRequestSendsItsFieldsInOrderAndTheSessionOnlyWhereItActs) {
    logIn("17660000000001", AWKWARD_NAME);
    const std::string deck = "[1,2,3]";
    // All eight requests are started before the clock runs, so they are in flight together and the
    // checks below cannot rely on their order of arrival.
    requestInsertGame(*me.id, *me.username, deck, "", [](const InsertGameAnswer&) {});
    requestGameList(*me.id, [](const GameListAnswer&) {});
    scoreGame(77, 1400, 22, *me.id, true, false);
    sendGameSeen(*me.id, "77");
    selectLeaderboard({*me.id, 2, 1, 0, *me.username, false}, [](const LeaderboardAnswer&) {});
    // This call carries the score 35 and goes out with a score field and the session. The one
    // before it has score 0 and is a plain read with neither.
    selectLeaderboard({*me.id, 1, 2, 35, *me.username, true}, [](const LeaderboardAnswer&) {});
    requestRating(*me.id, [](const RatingAnswer&) {});
    collectPromoCoins(*me.id, [](const CoinsAnswer&) {});
    settle();

    struct Expected {
        std::string endpoint;
        std::vector<std::string> names;
        bool acts;
    };
    // Field names are listed in sending order. The last value tells whether the session header
    // must be there; where it is false, the header must be empty.
    const std::vector<Expected> expected = {
        {"game2015.php", {"player", "playerName", "deck", "oppNot"}, true},
        {"gameSelect2015.php", {"player"}, false},
        {"gameScoreUpdate.php", {"id", "score", "hands", "playerID"}, true},
        {"gameSawUpdate.php", {"playerID", "id"}, true},
        {"leaderboardSelect.php",
         {"player", "type", "leaderboardID", "playerName", "world"},
         false},
        {"leaderboardSelect.php",
         {"player", "type", "leaderboardID", "score", "playerName", "world"},
         true},
        {"ELO.php", {"id"}, false},
        {"coinsUpdate.php", {"playerID"}, true},
    };
    auto requests = server->requests();
    ASSERT_EQ(requests.size(), expected.size());
    for (const Expected& want : expected) {
        // Endpoint and field names are matched together because leaderboardSelect.php appears
        // twice and only the score field tells the two requests apart.
        auto sent = std::find_if(requests.begin(), requests.end(), [&](auto& r) {
            return r.endpoint == want.endpoint && r.fieldNames() == want.names;
        });
        // This has to stop the test, since the lines below dereference the iterator and erase it.
        ASSERT_NE(sent, requests.end()) << want.endpoint;
        EXPECT_EQ(sent->method, "POST");
        EXPECT_EQ(sent->contentType, "application/x-www-form-urlencoded");
        EXPECT_EQ(sent->authorization, want.acts ? "Bearer token-of-17660000000001" : "")
            << want.endpoint;
        // Each request can meet one expectation only. As the counts are equal, none is left
        // unexplained at the end.
        requests.erase(sent);
    }

    // The first copy has been emptied by the loop, so the requests are fetched again.
    auto sent = server->requests();
    auto find = [&](const std::string& endpoint) {
        // The result is dereferenced without a check, which relies on the loop above having
        // already found every endpoint looked up below.
        return *std::find_if(sent.begin(), sent.end(),
                             [&](auto& r) { return r.endpoint == endpoint; });
    };
    auto start = find("game2015.php");
    // The fields are compared after decoding, so this shows that the whole name survives the round
    // trip.
    EXPECT_EQ(start.field("playerName"), AWKWARD_NAME);
    EXPECT_EQ(start.field("deck"), deck);
    EXPECT_EQ(start.field("oppNot"), "");
    EXPECT_THAT(find("gameScoreUpdate.php").fields,
                ElementsAre(std::pair<std::string, std::string>{"id", "77"},
                            std::pair<std::string, std::string>{"score", "1400"},
                            std::pair<std::string, std::string>{"hands", "22"},
                            std::pair<std::string, std::string>{"playerID", "17660000000001"}));
    // Every value is percent-encoded: nothing of the name is left raw in the body.
    EXPECT_EQ(start.body.find(' '), std::string::npos);
    EXPECT_EQ(start.body.find("&B"), std::string::npos);
}

TEST_F(ServerClientTest, ALeaderboardReadWithNobodyLoggedInSendsPlayerZeroAndNoName) {
    selectLeaderboard({}, [](const LeaderboardAnswer&) {});
    settle();
    auto requests = server->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].field("player"), "0");
    EXPECT_EQ(requests[0].field("playerName"), "");
    // "<absent>" is what field() gives for a field that was not sent at all, as opposed to
    // playerName, which is sent but empty.
    EXPECT_EQ(requests[0].field("score"), "<absent>");
    EXPECT_EQ(requests[0].authorization, "");
}

} // namespace
