#pragma once
// Everything the server remembers lives behind this interface, so that one process or many can
// serve the same players. Each operation that must hold across concurrent requests (one joiner per
// game, the first result of a player stands, promotional coins handed over once, a closed game
// closed once) is a single operation here and runs inside one transaction of the store.

#include "protocol/rating.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace server {

using PlayerId = std::string; // 1 to 20 digits
using GameId = std::int64_t;

// The store could not do what was asked (database unreachable, disk full, ...). Nothing was
// changed; the caller answers with a refusal and the client may try again.
struct StoreFailure {
    std::string reason;
};

struct Done {};

template <class T> class StoreResult {
  public:
    StoreResult(T value) : value_(std::move(value)) {}
    StoreResult(StoreFailure failure) : value_(std::move(failure)) {}

    explicit operator bool() const { return std::holds_alternative<T>(value_); }
    T& operator*() { return std::get<T>(value_); }
    T* operator->() { return &std::get<T>(value_); }
    const std::string& failure() const { return std::get<StoreFailure>(value_).reason; }

  private:
    std::variant<T, StoreFailure> value_;
};

// ---- accounts

struct NewAccount {
    PlayerId id;
    std::string name;
    int country = 0;
    std::optional<std::string> facebookId;   // set for a Facebook account, whose id is this id
    std::optional<std::string> passwordHash; // set for an account made in the game
    std::int64_t now = 0;                    // unix seconds
};

enum class AccountClash { None, NameTaken, IdTaken };

struct LoginRecord {
    PlayerId id;
    std::string name;
    int country = 0;
    std::string passwordHash;
};

struct RatingRecord {
    std::string name;
    int country = 0;
    int rating = 0;
    int wins = 0;
    int losses = 0;
    int ties = 0;
    std::int64_t promoCoins = 0;
};

struct CoinCollection {
    enum class Outcome { Collected, NothingToCollect, UnknownPlayer } outcome;
    std::int64_t coins = 0;
};

// ---- challenges

struct StartedChallenge {
    bool isHost = false;
    GameId gameId = 0;
    std::string deck; // the deck the caller plays: its own when hosting, the host's when joining
};

struct ChallengeStart {
    PlayerId player;
    std::string deck;
    std::optional<PlayerId> notAgainst;
    std::int64_t now = 0; // unix seconds
};

struct ResultReport {
    GameId gameId = 0;
    PlayerId player;
    int score = 0;
    int timeBonus = 0;
};

enum class ReportOutcome {
    Stored,        // the result was stored (and the game decided when it was the second)
    AlreadyStored, // this player's first result stands; nothing changed
    UnknownGame,
    NotAPlayer,
    GameClosed, // closed as disconnected without this player's result
};

enum class GameStatus {
    Waiting = 0,
    HostMissing = 1,
    JoinerMissing = 2,
    BothMissing = 3,
    Done = 9
};

struct GameSide {
    PlayerId id;
    std::string name;
    int country = 0;
    std::optional<std::string> facebookId;
    std::optional<int> score;
    std::optional<int> timeBonus;
    int entryRating = 0;
    bool saw = false;
};

struct GameView {
    GameId id = 0;
    GameStatus status = GameStatus::Waiting;
    std::int64_t createdAt = 0; // unix seconds
    GameSide host;
    std::optional<GameSide> joiner;
    int joinerRatingChange = 0; // the host's is its negation
};

enum class SeenOutcome { Marked, UnknownGame, NotAPlayer };

// ---- leaderboards

enum class Board { Rating = 1, Score = 2 };

struct LeaderboardRequest {
    Board board = Board::Rating;
    bool aroundPlayer = false; // false: the top of the board
    bool wholeWorld = true;    // false: only the player's country
    PlayerId player;           // may be unknown when neither the window nor the scope needs it
    std::int64_t upload = 0;   // points added to the player's total first, when known
    std::int64_t now = 0;      // unix seconds
};

struct LeaderboardRow {
    std::int64_t rank = 0; // 1 + the number of players with a better value
    std::string name;
    std::int64_t value = 0;
    PlayerId id;
    std::optional<std::string> facebookId;
    int country = 0;
};

struct LeaderboardPage {
    enum class Outcome {
        Read,
        UnknownPlayer,  // the request needs the player's record and the player is unknown
        UploadTooLarge, // more points than the time since the last upload allows; none added
    } outcome = Outcome::Read;
    std::vector<LeaderboardRow> rows = {};
};

// Uploads are bounded by what could have been played: a won quick game's points for each minute
// since the account was made, and one game more. Each player has an upload clock, set to the
// account's creation; an upload may add at most a game's points for each minute from the clock to
// now, and one game more, and moves the clock on by the minutes its points stand for. So one
// upload may not add more than the minutes since the last one allow, and many uploads together
// not more than the minutes since the account was made.
constexpr std::int64_t UPLOAD_POINTS_PER_MINUTE = protocol::WON_GAME_POINTS;
constexpr std::int64_t uploadAllowance(std::int64_t uploadClock, std::int64_t now) {
    constexpr std::int64_t MOST_SECONDS = std::int64_t{1} << 40; // keeps the product in range
    std::int64_t seconds = now - uploadClock;
    if (seconds > MOST_SECONDS) seconds = MOST_SECONDS;
    return UPLOAD_POINTS_PER_MINUTE * (60 + seconds) / 60;
}
constexpr std::int64_t uploadClockAfter(std::int64_t uploadClock, std::int64_t upload) {
    return uploadClock + (upload * 60 + UPLOAD_POINTS_PER_MINUTE - 1) / UPLOAD_POINTS_PER_MINUTE;
}

// ---- the day's deal

// A player's first finished game of a UTC day's deal: its points minus its seconds.
struct DailyEntry {
    PlayerId player;
    std::string day; // "YYYY-MM-DD"
    std::int64_t value = 0;
    std::int64_t now = 0; // unix seconds
};

enum class DailyOutcome { Recorded, UnknownPlayer, AlreadyRecorded };

struct DailyBoardRequest {
    std::string day;
    bool aroundPlayer = false; // false: the top of the board
    bool wholeWorld = true;    // false: only the player's country
    PlayerId player;           // may be unknown when neither the window nor the scope needs it
};

// ---- sessions

// A session's last use is moved on at most this often: a lifetime of days needs no finer mark.
constexpr std::int64_t SESSION_REFRESH_SECONDS = 86400;
// Live sessions kept per player; a new one beyond them ends the oldest.
constexpr int MOST_SESSIONS_PER_PLAYER = 10;

// ---- durability

// What an "OK" promises. Full: the change reached the disk before the answer, so it survives a
// killed process, an operating system crash and a power cut. Relaxed: it survives a killed process;
// a crash of the machine may lose the last commits (never the database), for more writes a second.
enum class Durability { Full, Relaxed };

// ---- the interface

class Store {
  public:
    virtual ~Store() = default;

    virtual StoreResult<AccountClash> findClash(const PlayerId& id, const std::string& name) = 0;
    virtual StoreResult<AccountClash> createAccount(const NewAccount& account) = 0;
    // Only accounts made in the game; a Facebook account never logs in by name.
    virtual StoreResult<std::optional<LoginRecord>> loginRecord(const std::string& name) = 0;
    virtual StoreResult<std::optional<PlayerId>> facebookAccount(const std::string& facebookId) = 0;
    // false: no such player.
    virtual StoreResult<bool> setCountry(const PlayerId& id, int country) = 0;

    virtual StoreResult<std::optional<RatingRecord>> ratingRecord(const PlayerId& id) = 0;
    virtual StoreResult<CoinCollection> collectPromoCoins(const PlayerId& id) = 0;
    // false: no such player.
    virtual StoreResult<bool> grantPromoCoins(const PlayerId& id, std::int64_t coins) = 0;

    // Joins the oldest waiting game another player hosts (never one hosted by `notAgainst`), else
    // hosts a new one. nullopt: no such player.
    virtual StoreResult<std::optional<StartedChallenge>>
    startChallenge(const ChallengeStart& start) = 0;
    virtual StoreResult<ReportOutcome> reportResult(const ResultReport& report) = 0;
    // The player's newest games first.
    virtual StoreResult<std::vector<GameView>> playerGames(const PlayerId& id, int limit) = 0;
    virtual StoreResult<SeenOutcome> markSeen(const PlayerId& id, GameId game) = 0;
    // Closes, as disconnected, every joined game still missing a result that was joined at or
    // before `joinedBy`; the players who did not report lose the penalty. Safe to run anywhere at
    // any time: a game is closed once. Answers how many games it closed.
    virtual StoreResult<int> closeOverdueGames(std::int64_t joinedBy) = 0;

    virtual StoreResult<LeaderboardPage> leaderboard(const LeaderboardRequest& request) = 0;

    // Keeps the player's entry of the day unless there is one already, which stands.
    virtual StoreResult<DailyOutcome> recordDailyEntry(const DailyEntry& entry) = 0;
    // A page of the day's board, ranked as the leaderboards are; around a player without an
    // entry that day it is empty.
    virtual StoreResult<LeaderboardPage> dailyBoard(const DailyBoardRequest& request) = 0;

    // Adds `count` players with made-up names, ratings, scores and countries (benchmarks).
    virtual StoreResult<Done> seedPlayers(int count, unsigned seed) = 0;

    // ---- sessions: only a hash of each token handed out is kept

    // Keeps a new session of the player, last used `now`; drops every session last used before
    // `lapsedBefore`, and the player's oldest beyond MOST_SESSIONS_PER_PLAYER.
    virtual StoreResult<Done> createSession(const std::string& tokenHash, const PlayerId& player,
                                            std::int64_t now, std::int64_t lapsedBefore) = 0;
    // The player of a session last used at or after `lapsedBefore`, its last use moved to `now`
    // (at most once a day, so that most acting requests write nothing more); nullopt when there is
    // no such session.
    virtual StoreResult<std::optional<PlayerId>>
    sessionPlayer(const std::string& tokenHash, std::int64_t now, std::int64_t lapsedBefore) = 0;
    // Ends the session; ending one that is gone already is no failure.
    virtual StoreResult<Done> endSession(const std::string& tokenHash) = 0;

    // ---- health

    // Whether the store can take writes now: a small write of its own (or, where the database
    // keeps that itself, a connection to it); a failure names the reason.
    virtual StoreResult<Done> probeWrite() = 0;
};

} // namespace server
