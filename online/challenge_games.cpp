#include "online/challenge_games.h"

#include "online/answer_values.h"
#include "protocol/rating.h"

#include <cmath>
#include <map>

namespace {

using nlohmann::json;

// Positions of a game list row, from 0.
enum Column {
    // The order is the row's layout: inserting or moving an entry shifts the column read for each
    // entry after it.
    COL_GAME_ID,
    COL_OPPONENT,
    COL_STATUS,
    COL_UNREAD,
    COL_MATCH_DATE,
    COL_SAW,
    COL_ELO,
    COL_MY_SCORE,
    COL_MY_HANDS,
    COL_MY_ELO,
    COL_OPPONENT_SCORE,
    COL_OPPONENT_HANDS,
    COL_OPPONENT_ELO,
    COL_ME_WON,
    COL_IS_HOST,
    COL_OPPONENT_COUNTRY,
    COL_OPPONENT_FB_ID,
    COL_OPPONENT_ID,
};

const std::string NO_OPPONENT_NAME = "???";
const std::string DISCONNECTED_OPPONENT_NAME = "-----------";

// The element of a row at a column, by reference: rows are never copied.
const json& at(const json& row, int column) {
    return elementAt(row, static_cast<std::size_t>(column) + 1);
}

// A small number of the row (a status, a flag, an outcome); 0 when it does not read.
int wholeOf(const json& value) {
    return answerInt(value).value_or(0);
}

std::string plainText(const json& value) {
    return value.is_string() ? value.get<std::string>() : textOf(value);
}

ChallengeGame readGame(const json& row) {
    ChallengeGame game;
    game.gameID = at(row, COL_GAME_ID);
    game.status = wholeOf(at(row, COL_STATUS));
    game.opponent = plainText(at(row, COL_OPPONENT));
    if (game.opponent.empty() || game.status == GAME_WAITING) game.opponent = NO_OPPONENT_NAME;
    game.matchDate = plainText(at(row, COL_MATCH_DATE));
    game.saw = wholeOf(at(row, COL_SAW));
    game.ELO = answerNumber(at(row, COL_ELO));
    game.myScore = answerNumber(at(row, COL_MY_SCORE));
    game.myHands = answerNumber(at(row, COL_MY_HANDS));
    game.myELO = answerNumber(at(row, COL_MY_ELO));
    game.opponentScore = answerNumber(at(row, COL_OPPONENT_SCORE));
    game.opponentHands = answerNumber(at(row, COL_OPPONENT_HANDS));
    game.opponentELO = answerNumber(at(row, COL_OPPONENT_ELO));
    game.meWon = wholeOf(at(row, COL_ME_WON));
    game.isHost = wholeOf(at(row, COL_IS_HOST));
    game.opponentCountry = at(row, COL_OPPONENT_COUNTRY);
    game.opponentFB_id = at(row, COL_OPPONENT_FB_ID);
    game.opponentID = at(row, COL_OPPONENT_ID);
    return game;
}

// A number of the rows, or an absent value when it could not be read.
json valueOf(std::optional<double> number) {
    return number ? json(*number) : json();
}

// Leaves the key out altogether instead of storing null, so a reader of the row can test for its
// presence.
void setIfPresent(json& row, const char* key, const json& value) {
    if (!value.is_null()) row[key] = value;
}

} // namespace

bool isDisconnectedStatus(int status) {
    return status >= 1 && status <= 3;
}

std::string textOf(const json& value) {
    return answerText(value);
}

std::optional<std::vector<ChallengeGame>> readChallengeGames(const json& answer) {
    if (!answer.is_array()) return std::nullopt;
    std::vector<ChallengeGame> games;
    for (const auto& row : answer) {
        // One entry that is not an array rejects the whole answer; the games already read are
        // dropped, not returned as a partial list.
        if (!row.is_array()) return std::nullopt;
        games.push_back(readGame(row));
    }
    return games;
}

std::string avoidedOpponent(std::vector<ChallengeGame>& games) {
    // Pointers into the caller's vector, so the counter written below lands in the caller's games.
    // They hold only while that vector is not resized.
    std::vector<ChallengeGame*> taken;
    for (auto& game : games)
        if (!textOf(game.opponentID).empty()) taken.push_back(&game);
    // With fewer than three known opponents nobody is avoided. This return and the next one leave
    // the counters untouched.
    if (taken.size() < 3) return "";
    auto idOf = [](const ChallengeGame* game) { return textOf(game->opponentID); };
    if (idOf(taken[0]) == idOf(taken[1]) && idOf(taken[1]) == idOf(taken[2])) return idOf(taken[0]);
    std::map<std::string, int> counts;
    for (const auto* game : taken)
        ++counts[idOf(game)];
    std::string avoided;
    for (auto* game : taken) {
        game->counter = counts[idOf(game)];
        // More than half, not exactly half: opponents 5, 7, 5, 5 give 3 * 2 = 6 > 4, so 5 is
        // avoided, while two games out of four give 4 > 4 and avoid nobody. Two ids cannot both
        // pass, so the order of the loop does not affect the answer.
        if (game->counter * 2 > static_cast<int>(taken.size())) avoided = idOf(game);
    }
    return avoided;
}

StateWord stateWord(const ChallengeGame& game) {
    // Tested first so that a finished game not yet seen reads "New!" instead of giving away its
    // result. Only this word sets the pulse.
    if (game.saw == 0 && game.status == GAME_FINISHED) return {"New!", 255, 200, 0, true};
    if (game.status == GAME_WAITING) return {"Waiting", 255, 255, 255};
    if (isDisconnectedStatus(game.status)) return {"Disc.", 255, 70, 0};
    if (game.meWon == DRAW) return {"Draw", 255, 255, 0};
    if (game.meWon == WON) return {"Won", 0, 255, 0};
    // Any other value of meWon ends here, including the 0 that stands for an absent one.
    return {"Lost", 255, 0, 0};
}

std::string shownOpponent(const ChallengeGame& game) {
    // Whoever left a closed game is not named.
    if (isDisconnectedStatus(game.status)) return DISCONNECTED_OPPONENT_NAME;
    return game.opponent;
}

json makeTempResult(const ChallengeGame& game, const Player& player) {
    // The change is the joiner's; the host's is its negation.
    double s = game.isHost == 1 ? -1 : 1;
    // A sum with an absent part is itself absent, so a missing rating is left out of the row and
    // not shown as a wrong total.
    auto plus = [](std::optional<double> a, std::optional<double> b) -> std::optional<double> {
        if (!a || !b) return std::nullopt;
        return *a + *b;
    };
    std::optional<double> change;
    // Example: with ELO 12, a host rated 1500 gets a change of -12 and the new rating 1488; the
    // opponent's change below is then +12, so 1480 becomes 1492.
    if (game.ELO) change = s * *game.ELO;
    bool disconnected = isDisconnectedStatus(game.status);

    json mine = json::object();
    if (player.username) mine["name"] = *player.username;
    setIfPresent(mine, "hands", valueOf(game.myHands));
    setIfPresent(mine, "bankroll", valueOf(game.myScore));
    if (disconnected) {
        // A dropped game costs the player the fixed penalty, whatever ELO the row carries.
        setIfPresent(mine, "ELO", valueOf(plus(game.myELO, -protocol::DISCONNECT_PENALTY)));
        mine["gameELO"] = -protocol::DISCONNECT_PENALTY;
    } else {
        setIfPresent(mine, "ELO", valueOf(plus(game.myELO, change)));
        setIfPresent(mine, "gameELO", valueOf(change));
    }
    mine["winner"] = game.meWon;
    mine["gameID"] = game.gameID;
    mine["saw"] = game.saw;
    mine["status"] = game.status;

    json theirs = json::object();
    // Only a finished game fills in the opponent's figures. A closed one gets dashes, and with any
    // other status the second row stays an empty object.
    if (game.status == GAME_FINISHED) {
        theirs["name"] = game.opponent;
        setIfPresent(theirs, "hands", valueOf(game.opponentHands));
        setIfPresent(theirs, "bankroll", valueOf(game.opponentScore));
        std::optional<double> theirChange;
        if (change) theirChange = -*change;
        setIfPresent(theirs, "ELO", valueOf(plus(game.opponentELO, theirChange)));
        setIfPresent(theirs, "gameELO", valueOf(theirChange));
    } else if (disconnected) {
        theirs = {{"name", ""}, {"hands", "-"}, {"bankroll", "-"}, {"ELO", "-"}};
    }
    return {{"rows", json::array({mine, theirs})},
            {"opponentCountry", game.opponentCountry},
            {"opponentFB_id", game.opponentFB_id}};
}
