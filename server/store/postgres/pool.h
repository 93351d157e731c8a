#pragma once
// A bounded pool of PostgreSQL connections for one process. Connections are opened on demand; one
// that breaks is thrown away together with every idle one (after a database restart they are all
// dead), so the next request opens a fresh connection instead of failing on a stale one.

#include "server/store/store.h"

#include <pqxx/pqxx>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace server::postgres {

// One connection and the statements already prepared on it.
class Connection {
  public:
    Connection(const std::string& url, Durability durability);

    pqxx::connection& raw() { return connection_; }
    // Prepares `sql` under `name` on this connection the first time it is asked for.
    const std::string& statement(const std::string& name, const std::string& sql);

  private:
    pqxx::connection connection_;
    std::set<std::string> prepared_;
};

class ConnectionPool {
  public:
    ConnectionPool(std::string url, size_t capacity, Durability durability);

    class Lease {
      public:
        Lease(ConnectionPool& pool, std::unique_ptr<Connection> connection)
            : pool_(pool), connection_(std::move(connection)) {}
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease() { pool_.giveBack(std::move(connection_), broken_); }
        Connection& operator*() { return *connection_; }
        Connection* operator->() { return connection_.get(); }
        void markBroken() { broken_ = true; }

      private:
        ConnectionPool& pool_;
        std::unique_ptr<Connection> connection_;
        bool broken_ = false;
    };

    // Throws pqxx::broken_connection when no connection can be had within the wait.
    Lease acquire();

  private:
    void giveBack(std::unique_ptr<Connection> connection, bool broken);

    std::string url_;
    size_t capacity_;
    Durability durability_;
    size_t open_ = 0;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<Connection>> idle_;
};

} // namespace server::postgres
