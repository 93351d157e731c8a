#include "server/store/postgres/pool.h"

namespace server::postgres {

namespace {

// A request waits this long for a free connection before it is refused.
constexpr auto ACQUIRE_WAIT = std::chrono::seconds(10);

// Bounds on waiting inside the database, so that no request hangs on it: a statement, a row lock,
// an idle transaction.
const char* const SESSION_SETTINGS = "SET statement_timeout = '20s'; SET lock_timeout = '10s'; "
                                     "SET idle_in_transaction_session_timeout = '60s'";

// Full durability keeps the database's own setting (by default a commit waits for its log to be
// flushed) unless that is "off", which it turns on; relaxed lets commits answer before the flush.
const char* const FULL_DURABILITY = "SELECT set_config('synchronous_commit', 'on', false) "
                                    "WHERE current_setting('synchronous_commit') = 'off'";
const char* const RELAXED_DURABILITY = "SET synchronous_commit = off";

// Bounds on waiting for the network, unless the address sets them: a connection attempt, and a
// database host that vanished without closing the connection (noticed within about a minute).
const char* const NETWORK_DEFAULTS[][2] = {{"connect_timeout", "5"},
                                           {"keepalives_idle", "30"},
                                           {"keepalives_interval", "10"},
                                           {"keepalives_count", "3"}};

std::string withNetworkDefaults(std::string url) {
    bool isUri = url.rfind("postgres://", 0) == 0 || url.rfind("postgresql://", 0) == 0;
    for (const auto& [name, value] : NETWORK_DEFAULTS) {
        if (url.find(name) != std::string::npos) continue;
        if (!isUri)
            url += std::string(" ") + name + "=" + value;
        else
            url += std::string(url.find('?') == std::string::npos ? "?" : "&") + name + "=" + value;
    }
    return url;
}

} // namespace

Connection::Connection(const std::string& url, Durability durability) : connection_(url) {
    pqxx::nontransaction session(connection_);
    session.exec(std::string(SESSION_SETTINGS) + "; " +
                 (durability == Durability::Full ? FULL_DURABILITY : RELAXED_DURABILITY));
}

const std::string& Connection::statement(const std::string& name, const std::string& sql) {
    if (prepared_.insert(name).second) connection_.prepare(name, sql);
    return name;
}

ConnectionPool::ConnectionPool(std::string url, size_t capacity, Durability durability)
    : url_(withNetworkDefaults(url)), capacity_(capacity), durability_(durability) {}

ConnectionPool::Lease ConnectionPool::acquire() {
    {
        std::unique_lock lock(mutex_);
        if (!available_.wait_for(lock, ACQUIRE_WAIT,
                                 [this] { return !idle_.empty() || open_ < capacity_; }))
            throw pqxx::broken_connection("no free database connection");
        if (!idle_.empty()) {
            auto connection = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(connection));
        }
        ++open_;
    }
    try {
        return Lease(*this, std::make_unique<Connection>(url_, durability_));
    } catch (...) {
        std::lock_guard lock(mutex_);
        --open_;
        available_.notify_one();
        throw;
    }
}

void ConnectionPool::giveBack(std::unique_ptr<Connection> connection, bool broken) {
    std::vector<std::unique_ptr<Connection>> discarded;
    {
        std::lock_guard lock(mutex_);
        if (broken) {
            discarded.swap(idle_);
            open_ -= discarded.size() + 1;
            discarded.push_back(std::move(connection));
        } else {
            idle_.push_back(std::move(connection));
        }
    }
    // A connection given back serves one waiting request; discarded ones make room for as many
    // new connections, which any of the waiting requests may open.
    if (broken)
        available_.notify_all();
    else
        available_.notify_one();
    // Closed outside the lock: closing waits on the network.
}

} // namespace server::postgres
