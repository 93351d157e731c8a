#pragma once
// The store on one SQLite file: the default for a server on one machine. Writes take the
// database's write lock at the start of their batch's transaction and run one after another, so
// the checks and changes of one operation are never interleaved with another's.

#include "server/store/sqlite/connection.h"
#include "server/store/sqlite/write_batches.h"
#include "server/store/store.h"

#include <memory>

namespace server::sqlite {

class SqliteStore final : public Store {
  public:
    // Creates the file when missing and migrates it; throws SqliteError when it cannot.
    SqliteStore(const std::string& path, size_t connections, Durability durability);

    StoreResult<AccountClash> findClash(const PlayerId& id, const std::string& name) override;
    StoreResult<AccountClash> createAccount(const NewAccount& account) override;
    StoreResult<std::optional<LoginRecord>> loginRecord(const std::string& name) override;
    StoreResult<std::optional<PlayerId>> facebookAccount(const std::string& facebookId) override;
    StoreResult<bool> setCountry(const PlayerId& id, int country) override;

    StoreResult<std::optional<RatingRecord>> ratingRecord(const PlayerId& id) override;
    StoreResult<CoinCollection> collectPromoCoins(const PlayerId& id) override;
    StoreResult<bool> grantPromoCoins(const PlayerId& id, std::int64_t coins) override;

    StoreResult<std::optional<StartedChallenge>>
    startChallenge(const ChallengeStart& start) override;
    StoreResult<ReportOutcome> reportResult(const ResultReport& report) override;
    StoreResult<std::vector<GameView>> playerGames(const PlayerId& id, int limit) override;
    StoreResult<SeenOutcome> markSeen(const PlayerId& id, GameId game) override;
    StoreResult<int> closeOverdueGames(std::int64_t joinedBy) override;

    StoreResult<LeaderboardPage> leaderboard(const LeaderboardRequest& request) override;
    StoreResult<DailyOutcome> recordDailyEntry(const DailyEntry& entry) override;
    StoreResult<LeaderboardPage> dailyBoard(const DailyBoardRequest& request) override;

    StoreResult<Done> seedPlayers(int count, unsigned seed) override;

    StoreResult<Done> createSession(const std::string& tokenHash, const PlayerId& player,
                                    std::int64_t now, std::int64_t lapsedBefore) override;
    StoreResult<std::optional<PlayerId>> sessionPlayer(const std::string& tokenHash,
                                                       std::int64_t now,
                                                       std::int64_t lapsedBefore) override;
    StoreResult<Done> endSession(const std::string& tokenHash) override;

    StoreResult<Done> probeWrite() override;

  private:
    // Runs `work` on a pooled connection; an error becomes a StoreFailure.
    template <class Work>
    auto withConnection(Work&& work) -> StoreResult<decltype(work(std::declval<Connection&>()))> {
        try {
            auto lease = pool_.acquire();
            return work(*lease);
        } catch (const std::exception& error) {
            return StoreFailure{error.what()};
        }
    }

    // Runs `work` in the next batch of writes; an error becomes a StoreFailure.
    template <class Work>
    auto write(Work&& work) -> StoreResult<decltype(work(std::declval<Connection&>()))> {
        try {
            return batches_.run(std::forward<Work>(work));
        } catch (const std::exception& error) {
            return StoreFailure{error.what()};
        }
    }

    ConnectionPool pool_;
    WriteBatches batches_;
};

} // namespace server::sqlite
