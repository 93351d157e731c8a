// How a result is judged against the stored game, the same for both stores: refused (not a
// player, already stored, game closed) or stored, and the game decided by the second result.

#include "protocol/rating.h"
#include "server/store/report_judging.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using server::GameStatus;
using server::GameWinner;
using server::ReportOutcome;

constexpr int HOST_RATING = 1600, JOINER_RATING = 1500;

struct Case {
    const char* what;
    const char* reporter;
    std::optional<server::PlayerId> joiner;
    GameStatus status;
    std::optional<int> hostScore, joinerScore;
    int score;
    ReportOutcome outcome;
    std::optional<GameWinner> winner; // set when the report decides the game
};

const Case CASES[] = {
    {"a stranger", "3", "2", GameStatus::Waiting, std::nullopt, std::nullopt, 900,
     ReportOutcome::NotAPlayer, std::nullopt},
    {"a stranger before anyone joined", "2", std::nullopt, GameStatus::Waiting, std::nullopt,
     std::nullopt, 900, ReportOutcome::NotAPlayer, std::nullopt},
    {"the host before anyone joined", "1", std::nullopt, GameStatus::Waiting, std::nullopt,
     std::nullopt, 900, ReportOutcome::Stored, std::nullopt},
    {"the first result, the joiner's", "2", "2", GameStatus::Waiting, std::nullopt, std::nullopt,
     900, ReportOutcome::Stored, std::nullopt},
    {"the host's second result", "1", "2", GameStatus::Waiting, 700, std::nullopt, 900,
     ReportOutcome::AlreadyStored, std::nullopt},
    {"a result once the game was decided", "2", "2", GameStatus::Done, 700, 800, 900,
     ReportOutcome::AlreadyStored, std::nullopt},
    {"the missing side of a closed game", "2", "2", GameStatus::JoinerMissing, 700, std::nullopt,
     900, ReportOutcome::GameClosed, std::nullopt},
    {"the joiner's second result, won", "2", "2", GameStatus::Waiting, 700, std::nullopt, 900,
     ReportOutcome::Stored, GameWinner::Joiner},
    {"the joiner's second result, drawn", "2", "2", GameStatus::Waiting, 900, std::nullopt, 900,
     ReportOutcome::Stored, GameWinner::Nobody},
    {"the host's second result, won by the host", "1", "2", GameStatus::Waiting, std::nullopt, 700,
     900, ReportOutcome::Stored, GameWinner::Host},
    {"the host's second result, lost", "1", "2", GameStatus::Waiting, std::nullopt, 1000, 900,
     ReportOutcome::Stored, GameWinner::Joiner},
};

double joinerResult(GameWinner winner) {
    return winner == GameWinner::Joiner ? 1.0 : winner == GameWinner::Nobody ? 0.5 : 0.0;
}

TEST(ReportJudging, RefusesOrStoresAndDecidesAsTheGameStands) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.what);
        server::StoredGame game{"1",           c.joiner,    c.status,     c.hostScore,
                                c.joinerScore, HOST_RATING, JOINER_RATING};
        auto judgement = server::judgeReport(game, {7, c.reporter, c.score, 0});
        EXPECT_EQ(judgement.outcome, c.outcome);
        ASSERT_EQ(judgement.decision.has_value(), c.winner.has_value());
        if (!c.winner) continue;
        EXPECT_EQ(judgement.decision->winner, *c.winner);
        EXPECT_EQ(judgement.decision->joinerChange,
                  protocol::calcELO(joinerResult(*c.winner), JOINER_RATING, HOST_RATING));
    }
}

} // namespace
