#include "server/accounts/login_throttle.h"

#include <algorithm>
#include <vector>

namespace server {

namespace {

constexpr int MOST_DOUBLINGS = 6; // the delay grows to 64 times the first at most
constexpr auto FORGOTTEN_AFTER = std::chrono::minutes(15);
// Keys kept per kind; past that, forgotten ones are dropped, then the oldest, so that a flood of
// names or addresses costs bounded memory.
constexpr size_t MOST_RECORDS = 100000;

} // namespace

LoginThrottle::LoginThrottle(std::chrono::milliseconds firstDelay) : firstDelay_(firstDelay) {}

LoginThrottle::Clock::duration LoginThrottle::delayAfter(int failures) const {
    if (failures <= 0) return Clock::duration::zero();
    return firstDelay_ * (1 << std::min(failures - 1, MOST_DOUBLINGS));
}

LoginThrottle::Record* LoginThrottle::live(Records& records, const std::string& key,
                                           Clock::time_point now) {
    auto found = records.find(key);
    if (found == records.end()) return nullptr;
    if (now - found->second.lastFailure < FORGOTTEN_AFTER) return &found->second;
    records.erase(found);
    return nullptr;
}

std::optional<LoginThrottle::Clock::time_point> LoginThrottle::admit(const std::string& name,
                                                                     const std::string& address,
                                                                     Clock::time_point latest) {
    Clock::time_point now = Clock::now();
    std::lock_guard lock(mutex_);
    Record* records[] = {live(names_, name, now), live(addresses_, address, now)};
    Clock::time_point turn = now;
    for (Record* record : records)
        if (record) turn = std::max(turn, record->nextTurn);
    if (turn > latest) return std::nullopt;
    // Guesses sent side by side queue up, one delay apart.
    for (Record* record : records)
        if (record) record->nextTurn = turn + delayAfter(record->failures);
    return turn;
}

void LoginThrottle::recordFailure(Records& records, const std::string& key, Clock::time_point now) {
    if (records.size() >= MOST_RECORDS && !records.count(key)) {
        std::erase_if(records, [&](const auto& entry) {
            return now - entry.second.lastFailure >= FORGOTTEN_AFTER;
        });
        if (records.size() >= MOST_RECORDS)
            records.erase(
                std::min_element(records.begin(), records.end(), [](const auto& a, const auto& b) {
                    return a.second.lastFailure < b.second.lastFailure;
                }));
    }
    Record& record = records[key];
    if (now - record.lastFailure >= FORGOTTEN_AFTER) record = Record{};
    ++record.failures;
    record.lastFailure = now;
    record.nextTurn = std::max(record.nextTurn, now + delayAfter(record.failures));
}

void LoginThrottle::failed(const std::string& name, const std::string& address) {
    if (firstDelay_.count() == 0) return;
    Clock::time_point now = Clock::now();
    std::lock_guard lock(mutex_);
    recordFailure(names_, name, now);
    recordFailure(addresses_, address, now);
}

void LoginThrottle::succeeded(const std::string& name) {
    std::lock_guard lock(mutex_);
    names_.erase(name);
}

} // namespace server
