#pragma once
// A thin layer over the SQLite C interface: connections that keep their prepared statements, a
// bounded pool of them, and transactions. Errors inside this layer are thrown as SqliteError and
// turned into StoreFailure values at the edge of the store.

#include "server/store/store.h"

#include <sqlite3.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace server::sqlite {

class SqliteError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A cached prepared statement, borrowed for one use: it is reset when the borrow ends.
class Statement {
  public:
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    // Resets the statement and binds the arguments to the parameters ?1, ?2, ... in order.
    template <class... Args> Statement& bind(const Args&... args) {
        sqlite3_reset(stmt_);
        int index = 1;
        (bindOne(index++, args), ...);
        return *this;
    }

    template <class Arg> Statement& bindAt(int index, const Arg& arg) {
        bindOne(index, arg);
        return *this;
    }

    bool step(); // true while a row is available
    void run();  // steps to the end, for statements without rows

    std::int64_t integer(int column) const;
    std::string text(int column) const;
    bool isNull(int column) const;
    std::optional<std::string> optionalText(int column) const;
    std::optional<int> optionalInt(int column) const;

  private:
    void bindOne(int index, std::int64_t value);
    void bindOne(int index, int value) { bindOne(index, static_cast<std::int64_t>(value)); }
    void bindOne(int index, std::string_view value);
    void bindOne(int index, const std::string& value) { bindOne(index, std::string_view(value)); }
    void bindOne(int index, const char* value) { bindOne(index, std::string_view(value)); }
    void bindOne(int index, const std::optional<std::string>& value);
    void check(int code) const;

    sqlite3* db_;
    sqlite3_stmt* stmt_;
};

class Connection {
  public:
    // `writers` is shared by the connections of one process: its writers queue on it instead of
    // on the file's lock, whose busy wait sleeps in steps of milliseconds.
    Connection(const std::string& path, std::mutex& writers, Durability durability);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    Statement prepare(const std::string& sql);
    void execute(const std::string& sql);
    int changes() const { return sqlite3_changes(db_); }
    sqlite3* handle() { return db_; }
    std::int64_t lastInsertId() const { return sqlite3_last_insert_rowid(db_); }

    // Runs `work` in a transaction that takes the write lock at once, so the reads inside it see
    // what no other writer can change before the commit.
    template <class Work> auto writeTransaction(Work&& work) {
        std::lock_guard turn(writers_);
        return transaction("BEGIN IMMEDIATE", std::forward<Work>(work));
    }
    // Runs `work` on one consistent snapshot.
    template <class Work> auto readTransaction(Work&& work) {
        return transaction("BEGIN", std::forward<Work>(work));
    }

  private:
    template <class Work> auto transaction(const char* begin, Work&& work) {
        prepare(begin).run();
        try {
            auto result = work();
            prepare("COMMIT").run();
            return result;
        } catch (...) {
            rollback();
            throw;
        }
    }
    void rollback() noexcept;

    sqlite3* db_ = nullptr;
    std::mutex& writers_;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

// Connections are opened on demand up to `capacity` and handed out one request at a time.
class ConnectionPool {
  public:
    ConnectionPool(std::string path, size_t capacity, Durability durability)
        : path_(std::move(path)), capacity_(capacity), durability_(durability) {}

    class Lease {
      public:
        Lease(ConnectionPool& pool, std::unique_ptr<Connection> connection)
            : pool_(pool), connection_(std::move(connection)) {}
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease() { pool_.giveBack(std::move(connection_)); }
        Connection& operator*() { return *connection_; }
        Connection* operator->() { return connection_.get(); }

      private:
        ConnectionPool& pool_;
        std::unique_ptr<Connection> connection_;
    };

    Lease acquire();
    // The process's queue for the write lock, shared with every connection of the pool.
    std::mutex& writers() { return writers_; }

  private:
    void giveBack(std::unique_ptr<Connection> connection);

    std::string path_;
    size_t capacity_;
    Durability durability_;
    size_t open_ = 0;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<Connection>> idle_;
    std::mutex writers_;
};

} // namespace server::sqlite
