#pragma once
// Answers of reads kept in one process for as long as the database has not changed since they were
// read. Each answer is kept with the text of the snapshot it was read on (pg_current_snapshot():
// the transactions completed before it); two snapshots with the same text see the same committed
// data. So an answer is served again only after a snapshot taken now, a round trip far cheaper than
// the read, turns out to be the one it was read on: every write that was answered (committed) since
// then, by any process, makes the snapshot differ. Under a steady stream of writes nothing could
// be served from here: once the snapshot is found changed, reads go straight to the database for a
// short while instead of paying the round trip for nothing.

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace server::postgres {

// The statement whose answer is the snapshot that `find` asks for.
inline constexpr const char* CURRENT_SNAPSHOT = "SELECT pg_current_snapshot()::text";

template <class Value> class SnapshotCache {
  public:
    // Beyond `capacity` answers, all are dropped and the cache fills again.
    explicit SnapshotCache(size_t capacity) : capacity_(capacity) {}

    // Is an answer kept for `key`, and has the database been still of late (so that asking for
    // the snapshot may pay)?
    bool worthAsking(const std::string& key) {
        std::lock_guard lock(mutex_);
        return values_.count(key) > 0 && std::chrono::steady_clock::now() >= askAgain_;
    }

    // The answer kept for `key` if it was read on `snapshot`. A different snapshot means the
    // database changed: every kept answer is dropped.
    std::optional<Value> find(const std::string& key, const std::string& snapshot) {
        std::lock_guard lock(mutex_);
        if (snapshot != snapshot_) {
            values_.clear();
            snapshot_ = snapshot;
            askAgain_ = std::chrono::steady_clock::now() + PAUSE_AFTER_A_CHANGE;
            return std::nullopt;
        }
        auto found = values_.find(key);
        if (found == values_.end()) return std::nullopt;
        return found->second;
    }

    // Keeps `value`, read on `snapshot`, for `key`.
    void keep(const std::string& key, const std::string& snapshot, Value value) {
        std::lock_guard lock(mutex_);
        if (snapshot != snapshot_ || values_.size() >= capacity_) {
            values_.clear();
            snapshot_ = snapshot;
        }
        values_.insert_or_assign(key, std::move(value));
    }

  private:
    static constexpr auto PAUSE_AFTER_A_CHANGE = std::chrono::milliseconds(20);

    size_t capacity_;
    std::mutex mutex_;
    std::string snapshot_;
    std::unordered_map<std::string, Value> values_;
    std::chrono::steady_clock::time_point askAgain_;
};

} // namespace server::postgres
