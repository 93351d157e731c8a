// libFuzzer target for the game's readers of the game server's answers: whatever the server (or
// something pretending to be it) answers, a reader returns one of its kinds and never crashes, and
// an accepted answer holds only what the reader promises.

#include "online/answer_values.h"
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
    readRatingAnswer(body);
    readCoinsAnswer(body);
    if (isOkAnswer(body) && trimmedAnswer(body) != "OK") std::abort();
    return 0;
}
