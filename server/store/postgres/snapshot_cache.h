#pragma once
// Answers of reads kept in one process for as long as the data behind them has not changed since
// they were read. Each answer is kept with a version text read in the same statement as the
// answer; a version read later that is the same text means that no change to that data has been
// committed since, by any process. So an answer is served again only after a version read now, a
// round trip far cheaper than the read, turns out to be the one it was read on. Two versions are
// used: the database's snapshot (pg_current_snapshot(): the transactions completed before it),
// which every committed write changes, and a board's own version (the PostgreSQL store's
// boardVersion), which only the writes that move players on that board change. Under a steady
// stream of changes nothing could be served from here: once the version is found changed, reads go
// straight to the database for a short while instead of paying the round trip for nothing.

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace server::postgres {

// The database's version: its snapshot, changed by every committed write.
inline constexpr const char* CURRENT_SNAPSHOT = "SELECT pg_current_snapshot()::text";

template <class Value> class SnapshotCache {
  public:
    // Beyond `capacity` answers, all are dropped and the cache fills again.
    explicit SnapshotCache(size_t capacity) : capacity_(capacity) {}

    // Is an answer kept for `key`, and has the data been still of late (so that asking for the
    // version may pay)?
    bool worthAsking(const std::string& key) {
        std::lock_guard lock(mutex_);
        return values_.count(key) > 0 && std::chrono::steady_clock::now() >= askAgain_;
    }

    // The answer kept for `key` if it was read on `version`, the version of now. A different
    // version means the data changed: every kept answer is dropped.
    std::optional<Value> find(const std::string& key, const std::string& version) {
        std::lock_guard lock(mutex_);
        if (version != version_) {
            values_.clear();
            version_ = version;
            askAgain_ = std::chrono::steady_clock::now() + PAUSE_AFTER_A_CHANGE;
            return std::nullopt;
        }
        auto found = values_.find(key);
        if (found == values_.end()) return std::nullopt;
        return found->second;
    }

    // Keeps `value`, read on `version`, for `key`.
    void keep(const std::string& key, const std::string& version, Value value) {
        std::lock_guard lock(mutex_);
        if (version != version_ || values_.size() >= capacity_) {
            values_.clear();
            version_ = version;
        }
        values_.insert_or_assign(key, std::move(value));
    }

  private:
    static constexpr auto PAUSE_AFTER_A_CHANGE = std::chrono::milliseconds(20);

    size_t capacity_;
    std::mutex mutex_;
    std::string version_;
    std::unordered_map<std::string, Value> values_;
    std::chrono::steady_clock::time_point askAgain_;
};

} // namespace server::postgres
