#pragma once
// What a player's result does to a challenge game, judged from the game as it is stored: refused
// (not a player, already stored, game closed) or stored, and, when it is the second result, how
// the game is decided. Both stores read the game, ask this, and write what it says.

#include "server/store/store.h"

#include <optional>

namespace server {

// The stored game as a result finds it.
struct StoredGame {
    PlayerId host;
    std::optional<PlayerId> joiner;
    GameStatus status = GameStatus::Waiting;
    std::optional<int> hostScore, joinerScore;
    int hostEntryRating = 0, joinerEntryRating = 0;
};

enum class GameWinner { Joiner, Nobody, Host };

// Both results are in: who won, and how far the joiner's rating moves (the host's moves back).
struct GameDecision {
    GameWinner winner = GameWinner::Nobody;
    int joinerChange = 0;
};

struct ReportJudgement {
    ReportOutcome outcome = ReportOutcome::Stored;
    bool byHost = false;
    std::optional<GameDecision> decision; // only for the second result stored
};

// Never UnknownGame: the caller found the game.
ReportJudgement judgeReport(const StoredGame& game, const ResultReport& report);

} // namespace server
