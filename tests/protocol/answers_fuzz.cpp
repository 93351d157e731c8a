// libFuzzer target for the game's readers of the game server's answers: whatever the server (or
// something pretending to be it) answers, a reader returns one of its kinds and never crashes, and
// an accepted answer holds only what the reader promises.

#include "online/answer_values.h"
#include "online/challenge_games.h"
#include "online/challenge_requests.h"
#include "online/leaderboard_request.h"
#include "online/profile_requests.h"

#include <cstdint>
#include <cstdlib>
#include <string>

// The readers are fuzzed without the network: nothing here sends a request.
engine::HttpHandle postGameServer(const std::string&, const engine::FormFields&, Acting,
                                  engine::HttpCallback) {
    return {};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::string body(reinterpret_cast<const char*>(data), size);
    InsertGameAnswer start = readInsertGameAnswer(body);
    if (start.kind == Answer::Accepted && !start.isHost) {
        std::string deck = protocol::encodeDeck(start.hostDeck);
        if (!std::holds_alternative<protocol::Deck>(protocol::decodeDeck(deck))) std::abort();
    }
    if (start.kind == Answer::Refused && start.code.size() != 2) std::abort();
    GameListAnswer list = readGameListAnswer(body);
    if (list.kind == Answer::Accepted && !list.rows.is_array()) std::abort();
    LeaderboardAnswer board = readLeaderboardAnswer(body);
    if (board.kind != Answer::Accepted && !board.rows.empty()) std::abort();
    if (list.kind == Answer::Accepted)
        if (auto games = readChallengeGames(list.rows))
            for (const ChallengeGame& game : *games) {
                makeTempResult(game, Player{});
                stateWord(game);
            }
    readRatingAnswer(body);
    readCoinsAnswer(body);
    // The readers of values, over every value of a document.
    nlohmann::json parsed = parseAnswer(body);
    if (!parsed.is_discarded()) {
        for (const auto& value : parsed.flatten()) {
            answerInt(value);
            answerWhole(value);
            answerText(value);
            if (auto id = answerPlayerId(value); id && !isPlayerIdText(*id)) std::abort();
            if (auto name = answerName(value); name && name->size() > MAX_NAME_BYTES) std::abort();
        }
    }
    if (isSessionToken(body) && body.size() > MAX_SESSION_TOKEN_BYTES) std::abort();
    if (isOkAnswer(body) && trimmedAnswer(body) != "OK") std::abort();
    return 0;
}
