#pragma once
// Answers of reads kept in one process for as long as the data behind them has not changed since
// they were read. Each answer is kept with a version text; a version read now that is the same
// text means that no write answered since, by any process, changed that data. So an answer is
// served again only after a version read now, a round trip far cheaper than the read, turns out
// to be the one it was read on. The version is either the snapshot the answer was read on
// (pg_current_snapshot(): the transactions completed before it), which every committed write
// changes, or a board's count of changes, read before the answer and moved on by every write
// that changes the board, once it is committed and before it is answered. A write committed by
// a process that died before it could count it is answered to nobody; an answer kept is read
// again after MOST_AGE in any case, so that such a write too is seen within that time. Under a
// steady stream of changes nothing could be served from here: once the version is found changed,
// reads go straight to the database for a short while instead of paying the round trip for
// nothing.

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace server::postgres {

// The database's snapshot as a version: changed by every committed write.
inline constexpr const char* CURRENT_SNAPSHOT = "SELECT pg_current_snapshot()::text";

template <class Value> class SnapshotCache {
  public:
    // Beyond `capacity` answers, all are dropped and the cache fills again.
    explicit SnapshotCache(size_t capacity) : capacity_(capacity) {}

    // Has the data been still of late, so that asking for the version may pay?
    bool stillOfLate() {
        std::lock_guard lock(mutex_);
        return std::chrono::steady_clock::now() >= askAgain_;
    }

    // Is an answer kept for `key`, and has the data been still of late?
    bool worthAsking(const std::string& key) {
        std::lock_guard lock(mutex_);
        return values_.count(key) > 0 && std::chrono::steady_clock::now() >= askAgain_;
    }

    // The answer kept for `key` if it was read on `version`, the version of now. A different
    // version means the data changed: every kept answer is dropped.
    std::optional<Value> find(const std::string& key, const std::string& version) {
        std::lock_guard lock(mutex_);
        auto now = std::chrono::steady_clock::now();
        if (version != version_) {
            values_.clear();
            version_ = version;
            askAgain_ = now + PAUSE_AFTER_A_CHANGE;
            return std::nullopt;
        }
        auto found = values_.find(key);
        if (found == values_.end() || now - found->second.kept > MOST_AGE) return std::nullopt;
        return found->second.value;
    }

    // Keeps `value`, read on `version`, for `key`.
    void keep(const std::string& key, const std::string& version, Value value) {
        std::lock_guard lock(mutex_);
        if (version != version_ || values_.size() >= capacity_) {
            values_.clear();
            version_ = version;
        }
        values_.insert_or_assign(key, Kept{std::move(value), std::chrono::steady_clock::now()});
    }

  private:
    static constexpr auto PAUSE_AFTER_A_CHANGE = std::chrono::milliseconds(20);
    static constexpr auto MOST_AGE = std::chrono::seconds(2);

    struct Kept {
        Value value;
        std::chrono::steady_clock::time_point kept;
    };

    size_t capacity_;
    std::mutex mutex_;
    std::string version_;
    std::unordered_map<std::string, Kept> values_;
    std::chrono::steady_clock::time_point askAgain_;
};

} // namespace server::postgres
