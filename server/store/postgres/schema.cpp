#include "server/store/postgres/schema.h"

#include <string>
#include <vector>

namespace server::postgres {

namespace {

// Any fixed number, the same in every process of this server.
constexpr long long MIGRATION_LOCK = 0x6272696e646c65; // "brindle"

// Step n brings the schema from version n to n + 1. Steps are only ever appended.
//
// Rank counts: a board value v is counted under the key k = v + 2^47 (values are clamped to
// 48 bits), at six widths. At level l a row holds, for one parent range k >> 8(l+1), the counts of
// its 256 child ranges ((k >> 8l) & 255) as suffix sums: element i + 1 counts the players in
// children i to 255. The number of better players is, summed over the levels, the element just
// past the value's own child: six array elements whatever the population (the leaderboard
// statement reads them).
const std::vector<const char*> MIGRATIONS = {
    R"sql(
CREATE TABLE players (
    id text COLLATE "C" PRIMARY KEY,
    name text NOT NULL UNIQUE,
    country integer NOT NULL,
    facebook_id text UNIQUE,
    password_hash text,
    rating integer NOT NULL,
    wins integer NOT NULL DEFAULT 0,
    losses integer NOT NULL DEFAULT 0,
    ties integer NOT NULL DEFAULT 0,
    promo_coins bigint NOT NULL DEFAULT 0,
    total_score bigint NOT NULL DEFAULT 0
);
CREATE INDEX players_by_rating ON players (rating, id);
CREATE INDEX players_by_country_rating ON players (country, rating, id);
CREATE INDEX players_by_score ON players (total_score, id);
CREATE INDEX players_by_country_score ON players (country, total_score, id);

CREATE TABLE games (
    id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    host_id text COLLATE "C" NOT NULL REFERENCES players (id),
    joiner_id text COLLATE "C" REFERENCES players (id),
    deck text NOT NULL,
    status smallint NOT NULL DEFAULT 0,
    created_at bigint NOT NULL,
    joined_at bigint,
    host_score integer,
    host_bonus integer,
    joiner_score integer,
    joiner_bonus integer,
    host_entry_rating integer NOT NULL,
    joiner_entry_rating integer,
    joiner_change integer NOT NULL DEFAULT 0,
    host_saw boolean NOT NULL DEFAULT false,
    joiner_saw boolean NOT NULL DEFAULT false,
    CHECK (joiner_id IS NULL OR joiner_id <> host_id)
);
CREATE INDEX games_by_host ON games (host_id, id);
CREATE INDEX games_by_joiner ON games (joiner_id, id);
CREATE INDEX games_waiting ON games (id) WHERE status = 0 AND joiner_id IS NULL;
CREATE INDEX games_running ON games (joined_at) WHERE status = 0 AND joiner_id IS NOT NULL;

CREATE TABLE rank_counts (
    board smallint NOT NULL,
    scope integer NOT NULL,
    level smallint NOT NULL,
    parent bigint NOT NULL,
    counts integer[] NOT NULL,
    PRIMARY KEY (board, scope, level, parent)
) WITH (fillfactor = 50);

CREATE FUNCTION brindle_rank_key(v bigint) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN LEAST(GREATEST(v, -140737488355328), 140737488355327) + 140737488355328;

-- The suffix sums with `delta` more players in child `child`.
CREATE FUNCTION brindle_add_to_child(counts integer[], child integer, delta integer)
RETURNS integer[] LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$ -- planned once per connection
BEGIN
    RETURN ARRAY(SELECT CASE WHEN u.i <= child + 1 THEN u.n + delta ELSE u.n END
                 FROM unnest(counts) WITH ORDINALITY AS u (n, i) ORDER BY u.i);
END
$$;

-- Moves players on the boards: entry i takes one player of scope scopes[i] on board boards[i]
-- from value froms[i] to tos[i] (a NULL from adds the player, a NULL to removes him). The rows
-- are changed in one fixed order, so concurrent moves never deadlock on each other.
CREATE FUNCTION brindle_move_counts(boards smallint[], scopes integer[], froms bigint[], tos bigint[])
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    change record;
BEGIN
    FOR change IN
        WITH moves AS (SELECT * FROM unnest(boards, scopes, froms, tos) AS m (board, scope, f, t)),
        ends AS (
            SELECT board, scope, brindle_rank_key(f) AS k, -1 AS delta FROM moves WHERE f IS NOT NULL
            UNION ALL
            SELECT board, scope, brindle_rank_key(t), 1 FROM moves WHERE t IS NOT NULL)
        SELECT board, scope, l::smallint AS level, k >> (8 * (l + 1)) AS parent,
               ((k >> (8 * l)) & 255)::integer AS child, SUM(delta)::integer AS delta
        FROM ends, generate_series(0, 5) l
        GROUP BY 1, 2, 3, 4, 5 HAVING SUM(delta) <> 0
        ORDER BY 1, 2, 3, 4, 5
    LOOP
        UPDATE rank_counts SET counts = brindle_add_to_child(counts, change.child, change.delta)
        WHERE board = change.board AND scope = change.scope AND level = change.level
          AND parent = change.parent;
        IF NOT FOUND THEN
            INSERT INTO rank_counts (board, scope, level, parent, counts)
            VALUES (change.board, change.scope, change.level, change.parent, array_fill(0, ARRAY[256]))
            ON CONFLICT DO NOTHING;
            UPDATE rank_counts SET counts = brindle_add_to_child(counts, change.child, change.delta)
            WHERE board = change.board AND scope = change.scope AND level = change.level
              AND parent = change.parent;
        END IF;
    END LOOP;
END
$$;

)sql",
    R"sql(
-- Moves players on the boards (see step 1). The changes of one count row are added to it at once:
-- between the two children of a move only the elements that lie between them change. The rows
-- are changed in one fixed order, the world's (which every move shares) last, so that its lock
-- is held for the shortest time.
CREATE OR REPLACE FUNCTION brindle_move_counts(boards smallint[], scopes integer[], froms bigint[], tos bigint[])
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    r record;
    c integer[];
    acc integer;
    low integer;
BEGIN
    FOR r IN
        WITH moves AS (SELECT * FROM unnest(boards, scopes, froms, tos) AS m (board, scope, f, t)),
        ends AS (
            SELECT board, scope, brindle_rank_key(f) AS k, -1 AS delta FROM moves WHERE f IS NOT NULL
            UNION ALL
            SELECT board, scope, brindle_rank_key(t), 1 FROM moves WHERE t IS NOT NULL),
        children AS (
            SELECT board, scope, l::smallint AS level, k >> (8 * (l + 1)) AS parent,
                   ((k >> (8 * l)) & 255)::integer AS child, SUM(delta)::integer AS delta
            FROM ends, generate_series(0, 5) l
            GROUP BY 1, 2, 3, 4, 5 HAVING SUM(delta) <> 0)
        SELECT board, scope, level, parent, array_agg(child ORDER BY child DESC) AS children,
               array_agg(delta ORDER BY child DESC) AS deltas
        FROM children GROUP BY 1, 2, 3, 4
        ORDER BY board, scope DESC, level DESC, parent
    LOOP
        SELECT counts INTO c FROM rank_counts
        WHERE board = r.board AND scope = r.scope AND level = r.level AND parent = r.parent
        FOR UPDATE;
        IF NOT FOUND THEN
            INSERT INTO rank_counts (board, scope, level, parent, counts)
            VALUES (r.board, r.scope, r.level, r.parent, array_fill(0, ARRAY[256]))
            ON CONFLICT DO NOTHING;
            SELECT counts INTO c FROM rank_counts
            WHERE board = r.board AND scope = r.scope AND level = r.level AND parent = r.parent
            FOR UPDATE;
        END IF;
        acc := 0;
        FOR j IN 1..array_length(r.children, 1) LOOP
            acc := acc + r.deltas[j];
            low := CASE WHEN j < array_length(r.children, 1) THEN r.children[j + 1] + 2 ELSE 1 END;
            IF acc <> 0 THEN
                FOR e IN low..r.children[j] + 1 LOOP
                    c[e] := c[e] + acc;
                END LOOP;
            END IF;
        END LOOP;
        UPDATE rank_counts SET counts = c
        WHERE board = r.board AND scope = r.scope AND level = r.level AND parent = r.parent;
    END LOOP;
END
$$;

DROP FUNCTION brindle_add_to_child(integer[], integer, integer);
)sql",
    R"sql(
CREATE TABLE sessions (
    token_hash text COLLATE "C" PRIMARY KEY,
    player_id text COLLATE "C" NOT NULL REFERENCES players (id),
    last_used bigint NOT NULL
);
CREATE INDEX sessions_by_last_use ON sessions (last_used);
)sql",
    // Each player's upload clock (see uploadAllowance); players from before start counting now.
    // Sessions get a number in the order each player's were made, so the oldest ends first.
    R"sql(
ALTER TABLE players ADD COLUMN upload_clock bigint NOT NULL DEFAULT 0;
UPDATE players SET upload_clock = extract(epoch FROM now())::bigint;
ALTER TABLE sessions ADD COLUMN made bigint NOT NULL DEFAULT 0;
CREATE INDEX sessions_by_player ON sessions (player_id, made);
)sql",
    // Each player's first finished game of the day's deal, points minus seconds.
    R"sql(
CREATE TABLE daily_entries (
    day text COLLATE "C" NOT NULL,
    player_id text COLLATE "C" NOT NULL REFERENCES players (id),
    value bigint NOT NULL,
    recorded_at bigint NOT NULL,
    PRIMARY KEY (day, player_id)
);
CREATE INDEX daily_entries_by_value ON daily_entries (day, value, player_id);
)sql",
    // How many times each board has changed, counted after each change is committed (see
    // boardsMoved in the store): pages kept in memory are checked against their board's count.
    R"sql(
CREATE SEQUENCE rating_board_changes;
CREATE SEQUENCE score_board_changes;
)sql",
};

// The tables live in the first schema of the search path (several servers' data may share one
// database that way); it is made when it is named but missing.
void makeSchema(pqxx::work& work) {
    // current_schema() skips names in the search path that do not exist, so it is NULL only when
    // no schema there can be used. With a path of bench, public and only public present, it gives
    // public, nothing is made here and the tables go to public.
    auto row = work.exec("SELECT current_schema() IS NULL, current_setting('search_path')")[0];
    if (!row[0].as<bool>()) return;
    std::string path = row[1].as<std::string>();
    // Without a comma, find gives npos and substr takes the whole path.
    std::string first = path.substr(0, path.find(','));
    first.erase(0, first.find_first_not_of(' '));
    // For an empty string find_last_not_of gives npos, and npos + 1 wraps to 0, so the erase is
    // valid and the name stays empty.
    first.erase(first.find_last_not_of(' ') + 1);
    // quote_name adds its own quotes below; quotes kept here would become part of the schema's
    // name. A path of "bench", extra with neither present is cut to "bench" and makes the schema
    // bench.
    if (first.size() >= 2 && first.front() == '"' && first.back() == '"')
        first = first.substr(1, first.size() - 2);
    // PostgreSQL reads $user as the current user's name, so a schema literally called that would
    // never be the one searched. After this return there is still no schema to create in, and the
    // first CREATE TABLE in migrate throws.
    if (first.empty() || first == "$user") return;
    work.exec("CREATE SCHEMA IF NOT EXISTS " + work.quote_name(first));
}

} // namespace

// The transaction object rolls back when it is destroyed without a commit, and PostgreSQL undoes
// table and function definitions like any other change. An exception from any statement below
// therefore leaves the schema and its version as they were.
void migrate(pqxx::connection& connection) {
    pqxx::work work(connection);
    // Must come before the version is read: two processes that both read 0 would both run step 0,
    // and the second would fail on tables that exist. Under read committed, PostgreSQL's default,
    // the statements after the wait see what the previous holder committed. The lock belongs to
    // the whole database, so servers that use different schemas in it also wait for each other.
    work.exec_params("SELECT pg_advisory_xact_lock($1)", MIGRATION_LOCK);
    // The statements below name their tables without a schema, so the one they land in must exist
    // first.
    makeSchema(work);
    work.exec("CREATE TABLE IF NOT EXISTS brindle_schema (version integer NOT NULL)");
    auto rows = work.exec("SELECT version FROM brindle_schema");
    // No row means a new database, which runs every step. There is never more than one row,
    // because each migration deletes the old one before it inserts.
    size_t current = rows.empty() ? 0 : rows[0][0].as<size_t>();
    // The loop would run nothing for a larger version, but the statements after it would then set
    // the stored number back to this server's lower one.
    if (current > MIGRATIONS.size())
        throw pqxx::usage_error("the database was made by a newer server (schema version " +
                                std::to_string(current) + ")");
    // Leaving without a commit loses nothing: a version row was found, so the schema and the table
    // were there before this transaction.
    if (current == MIGRATIONS.size()) return; // nothing to do; the lock ends with the transaction
    // From version 1, the steps at index 1 and 2 run. Each is several statements in one string,
    // which exec accepts only because no parameters are passed. As an example of the counts step 2
    // maintains, a move from 1500 to 1516 has children 220 and 236 at level 0. Going down from 236
    // the running sum is 1, so elements 222 to 237 gain one; at 220 it returns to 0 and the rest
    // stay. At the higher levels both values share a child, the deltas cancel and no row is
    // touched.
    for (size_t step = current; step < MIGRATIONS.size(); ++step)
        work.exec(MIGRATIONS[step]);
    // Delete and insert work both for a new database without a row and for an older one; an UPDATE
    // would change nothing in the first case.
    work.exec("DELETE FROM brindle_schema");
    work.exec_params("INSERT INTO brindle_schema (version) VALUES ($1)",
                     static_cast<int>(MIGRATIONS.size()));
    // The steps and their version become visible together, and the lock is released, so a waiting
    // process reads the new number and finds nothing to do.
    work.commit();
}

} // namespace server::postgres
