#include "server/store/sqlite/connection.h"

#include <cstdlib>

namespace server::sqlite {

namespace {

constexpr int BUSY_TIMEOUT_MS = 10000;
// 4 GiB; the LL suffix matters, since the shift would overflow an int.
constexpr long long MMAP_BYTES = 4LL << 30;

// Without this, every allocation inside SQLite takes one lock of the whole process to count its
// memory, and the connections of all request threads queue on it.
void configureLibrary() {
    // sqlite3_config is not thread-safe and is refused once the library is initialized, so it runs
    // once, ahead of the open.
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

} // namespace

// The compiled statement outlives this object in the connection's cache. The reset ends a read
// that was not stepped to its end, and clearing is separate because a reset keeps the bindings.
// Two live Statements of the same SQL would share one cursor.
Statement::~Statement() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

void Statement::check(int code) const {
    if (code != SQLITE_OK) throw SqliteError(sqlite3_errmsg(db_));
}

void Statement::bindOne(int index, std::int64_t value) {
    check(sqlite3_bind_int64(stmt_, index, value));
}

void Statement::bindOne(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may go before the
    // statement runs.
    check(sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT,
                              SQLITE_UTF8));
}

void Statement::bindOne(int index, const std::optional<std::string>& value) {
    if (value)
        bindOne(index, std::string_view(*value));
    else
        check(sqlite3_bind_null(stmt_, index));
}

bool Statement::step() {
    int code = sqlite3_step(stmt_);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    throw SqliteError(sqlite3_errmsg(db_));
}

void Statement::run() {
    while (step()) {
    }
}

std::int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

std::string Statement::text(int column) const {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    if (!data) return {};
    // The byte count is asked for after the text, since fetching the text may convert the value
    // and change its length.
    return std::string(data, static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

std::optional<std::string> Statement::optionalText(int column) const {
    if (isNull(column)) return std::nullopt;
    return text(column);
}

std::optional<int> Statement::optionalInt(int column) const {
    if (isNull(column)) return std::nullopt;
    return static_cast<int>(integer(column));
}

Connection::Connection(const std::string& path, std::mutex& writers, Durability durability)
    : writers_(writers) {
    configureLibrary();
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqliteError("cannot open " + path + ": " + message);
    }
    sqlite3_busy_timeout(db_, BUSY_TIMEOUT_MS);
    sqlite3_extended_result_codes(db_, 1);
    execute("PRAGMA journal_mode = WAL");
    // FULL flushes the log at every commit (one commit per batch of writes) before the writers
    // are answered; NORMAL flushes it only when it is copied back, so a crash of the machine may
    // lose the last commits.
    execute(durability == Durability::Full ? "PRAGMA synchronous = FULL"
                                           : "PRAGMA synchronous = NORMAL");
    execute("PRAGMA foreign_keys = ON");
    // Pages are read straight from the file's mapping instead of being copied in by a system call
    // each; a million players' boards are read all over the file.
    execute("PRAGMA mmap_size = " + std::to_string(MMAP_BYTES));
}

Connection::~Connection() {
    // sqlite3_close refuses to close while statements are not finalized.
    for (auto& [sql, stmt] : statements_)
        sqlite3_finalize(stmt);
    sqlite3_close(db_);
}

Statement Connection::prepare(const std::string& sql) {
    auto found = statements_.find(sql);
    if (found != statements_.end()) return Statement(db_, found->second);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()),
                           SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
        throw SqliteError(sqlite3_errmsg(db_));
    statements_.emplace(sql, stmt);
    return Statement(db_, stmt);
}

void Connection::execute(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw SqliteError(message);
    }
}

void Connection::rollback() noexcept {
    // Some errors make SQLite roll back by itself; autocommit is then on again and there is
    // nothing to undo.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

ConnectionPool::Lease ConnectionPool::acquire() {
    std::unique_lock lock(mutex_);
    available_.wait(lock, [&] { return !idle_.empty() || open_ < capacity_; });
    if (!idle_.empty()) {
        auto connection = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(connection));
    }
    ++open_;
    lock.unlock();
    try {
        return Lease(*this, std::make_unique<Connection>(path_, writers_, durability_));
    } catch (...) {
        std::lock_guard relock(mutex_);
        --open_;
        available_.notify_one();
        throw;
    }
}

void ConnectionPool::giveBack(std::unique_ptr<Connection> connection) {
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(connection));
    available_.notify_one();
}

} // namespace server::sqlite
