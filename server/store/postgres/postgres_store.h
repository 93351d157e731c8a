#pragma once
// The store on PostgreSQL, for several server processes on one database. Everything that must
// hold across processes is held by the database itself: a waiting game is joined under a row lock
// that other joiners skip, a result or a coin collection checks and changes its row under that
// row's lock, and the disconnection sweep closes only the games it could lock.

#include "server/store/postgres/pool.h"
#include "server/store/postgres/snapshot_cache.h"
#include "server/store/store.h"

namespace server::postgres {

class PostgresStore final : public Store {
  public:
    // Connects and migrates; throws when the database cannot be reached or migrated. `url` is a
    // libpq connection string or URI; it is never logged.
    PostgresStore(const std::string& url, size_t connections, Durability durability);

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
    // Runs `work` on a pooled connection. Any error becomes a StoreFailure (the transaction was
    // rolled back, or its end is unknown and the client's resend is harmless); a connection that
    // broke is thrown away.
    template <class Work>
    auto withConnection(Work&& work) -> StoreResult<decltype(work(std::declval<Connection&>()))>;

    ConnectionPool pool_;
    // Reads served again while what they read has not changed since: the pages of each board
    // (rating, score) while that board has not, the game lists while the database has not.
    SnapshotCache<LeaderboardPage> pages_[2]{SnapshotCache<LeaderboardPage>(10000),
                                             SnapshotCache<LeaderboardPage>(10000)};
    SnapshotCache<std::vector<GameView>> gameLists_{1000};
};

} // namespace server::postgres
