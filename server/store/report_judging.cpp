/*
 * Judges a reported score against the stored game without changing either; the caller writes the
 * outcome.
 */
#include "server/store/report_judging.h"

#include "protocol/rating.h"

namespace server {

namespace {

GameDecision decide(int hostScore, int joinerScore, int hostEntry, int joinerEntry) {
    GameWinner winner = joinerScore > hostScore    ? GameWinner::Joiner
                        : joinerScore == hostScore ? GameWinner::Nobody
                                                   : GameWinner::Host;
    // The result is seen from the joiner's side, as are the ratings passed next to it.
    double joinerResult = winner == GameWinner::Joiner   ? 1.0
                          : winner == GameWinner::Nobody ? 0.5
                                                         : 0.0;
    return {winner, protocol::calcELO(joinerResult, joinerEntry, hostEntry)};
}

} // namespace

ReportJudgement judgeReport(const StoredGame& game, const ResultReport& report) {
    ReportJudgement judgement;
    judgement.byHost = report.player == game.host;
    // With no joiner yet, the empty optional differs from every id, so anyone but the host is
    // refused.
    if (!judgement.byHost && report.player != game.joiner) {
        judgement.outcome = ReportOutcome::NotAPlayer;
        return judgement;
    }
    const std::optional<int>& own = judgement.byHost ? game.hostScore : game.joinerScore;
    const std::optional<int>& other = judgement.byHost ? game.joinerScore : game.hostScore;
    // Checked before the status, so a player who resends after the game closed still gets
    // AlreadyStored.
    if (own) {
        judgement.outcome = ReportOutcome::AlreadyStored;
    } else if (game.status != GameStatus::Waiting) {
        judgement.outcome = ReportOutcome::GameClosed;
    } else if (other) {
        // If the host's 900 is stored and the joiner reports 950, these become 900 and 950.
        int hostScore = judgement.byHost ? report.score : *other;
        int joinerScore = judgement.byHost ? *other : report.score;
        judgement.decision =
            decide(hostScore, joinerScore, game.hostEntryRating, game.joinerEntryRating);
    }
    return judgement;
}

} // namespace server
