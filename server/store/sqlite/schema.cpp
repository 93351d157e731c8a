#include "server/store/sqlite/schema.h"

#include "server/store/store.h"

#include <vector>

namespace server::sqlite {

namespace {

// Step n brings the schema from version n to n + 1. Steps are only ever appended.
const std::vector<const char*> MIGRATIONS = {
    R"sql(
CREATE TABLE players (
    id TEXT PRIMARY KEY NOT NULL,
    name TEXT NOT NULL UNIQUE,
    country INTEGER NOT NULL,
    facebook_id TEXT UNIQUE,
    password_hash TEXT,
    rating INTEGER NOT NULL,
    wins INTEGER NOT NULL DEFAULT 0,
    losses INTEGER NOT NULL DEFAULT 0,
    ties INTEGER NOT NULL DEFAULT 0,
    promo_coins INTEGER NOT NULL DEFAULT 0,
    total_score INTEGER NOT NULL DEFAULT 0
) WITHOUT ROWID;
CREATE INDEX players_by_rating ON players (rating, id);
CREATE INDEX players_by_country_rating ON players (country, rating, id);
CREATE INDEX players_by_score ON players (total_score, id);
CREATE INDEX players_by_country_score ON players (country, total_score, id);

CREATE TABLE games (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    host_id TEXT NOT NULL REFERENCES players (id),
    joiner_id TEXT REFERENCES players (id),
    deck TEXT NOT NULL,
    status INTEGER NOT NULL DEFAULT 0,
    created_at INTEGER NOT NULL,
    joined_at INTEGER,
    host_score INTEGER,
    host_bonus INTEGER,
    joiner_score INTEGER,
    joiner_bonus INTEGER,
    host_entry_rating INTEGER NOT NULL,
    joiner_entry_rating INTEGER,
    joiner_change INTEGER NOT NULL DEFAULT 0,
    host_saw INTEGER NOT NULL DEFAULT 0,
    joiner_saw INTEGER NOT NULL DEFAULT 0,
    CHECK (joiner_id IS NULL OR joiner_id <> host_id)
);
CREATE INDEX games_by_host ON games (host_id, id);
CREATE INDEX games_by_joiner ON games (joiner_id, id);
CREATE INDEX games_waiting ON games (id) WHERE status = 0 AND joiner_id IS NULL;
CREATE INDEX games_running ON games (joined_at) WHERE status = 0 AND joiner_id IS NOT NULL;

CREATE TABLE rank_counts (
    board INTEGER NOT NULL,
    scope INTEGER NOT NULL,
    level INTEGER NOT NULL,
    bucket INTEGER NOT NULL,
    n INTEGER NOT NULL,
    PRIMARY KEY (board, scope, level, bucket)
) WITHOUT ROWID;
)sql",
    R"sql(
CREATE TABLE sessions (
    token_hash TEXT PRIMARY KEY NOT NULL,
    player_id TEXT NOT NULL REFERENCES players (id),
    last_used INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX sessions_by_last_use ON sessions (last_used);
)sql",
    // Each player's upload clock (see uploadAllowance); players from before start counting now.
    // Sessions get a number in the order each player's were made, so the oldest ends first; a table
    // for write probes.
    R"sql(
ALTER TABLE players ADD COLUMN upload_clock INTEGER NOT NULL DEFAULT 0;
UPDATE players SET upload_clock = CAST(strftime('%s', 'now') AS INTEGER);
ALTER TABLE sessions ADD COLUMN made INTEGER NOT NULL DEFAULT 0;
CREATE INDEX sessions_by_player ON sessions (player_id, made);
CREATE TABLE write_probe (id INTEGER PRIMARY KEY, written_at INTEGER NOT NULL);
)sql",
    // Each player's first finished game of the day's deal, points minus seconds.
    R"sql(
CREATE TABLE daily_entries (
    day TEXT NOT NULL,
    player_id TEXT NOT NULL REFERENCES players (id),
    value INTEGER NOT NULL,
    recorded_at INTEGER NOT NULL,
    PRIMARY KEY (day, player_id)
) WITHOUT ROWID;
CREATE INDEX daily_entries_by_value ON daily_entries (day, value, player_id);
)sql",
};

} // namespace

// With two steps in the list, a new file at version 0 gets both, while one at version 1 gets just
// the sessions table; either ends at version 2. If a step throws, the transaction rolls back and
// the old version stays.
void migrate(Connection& db) {
    db.writeTransaction([&] {
        size_t current = 0;
        {
            // The inner block ends the borrow, so this statement is reset before the steps change
            // the schema.
            auto version = db.prepare("PRAGMA user_version");
            version.step();
            current = static_cast<size_t>(version.integer(0));
        }
        if (current > MIGRATIONS.size())
            throw SqliteError("the database was made by a newer server (schema version " +
                              std::to_string(current) + ")");
        for (size_t step = current; step < MIGRATIONS.size(); ++step)
            db.execute(MIGRATIONS[step]);
        if (current < MIGRATIONS.size())
            db.execute("PRAGMA user_version = " + std::to_string(MIGRATIONS.size()));
        // The transaction template stores the result of the work, so the lambda must return a
        // value.
        return Done{};
    });
}

} // namespace server::sqlite
