#pragma once
// Slows password guessing: after a failed login, the next login for the same name, or from the
// same address, waits a delay that doubles with each failure; logins that would wait in line
// beyond their deadline are not tried at all. A name or an address that has not failed for a
// while is forgotten, and a good login forgets its name's failures (not its address's: one
// account of one's own must not reset the guessing of others).

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace server {

class LoginThrottle {
  public:
    using Clock = std::chrono::steady_clock;

    // `firstDelay` follows the first failure; zero slows nothing.
    explicit LoginThrottle(std::chrono::milliseconds firstDelay);

    // When a login for `name` from `address` may start, its turn reserved: at once for a name and
    // an address without failures; nullopt when its turn would come after `latest`.
    std::optional<Clock::time_point> admit(const std::string& name, const std::string& address,
                                           Clock::time_point latest);
    void failed(const std::string& name, const std::string& address);
    void succeeded(const std::string& name);

    std::chrono::milliseconds firstDelay() const { return firstDelay_; }

  private:
    struct Record {
        int failures = 0;
        Clock::time_point nextTurn;    // no login of this key starts before it
        Clock::time_point lastFailure; // forgotten a while after
    };
    using Records = std::unordered_map<std::string, Record>;

    Clock::duration delayAfter(int failures) const;
    // The key's live record, or null; a record forgotten by now is dropped.
    Record* live(Records& records, const std::string& key, Clock::time_point now);
    void recordFailure(Records& records, const std::string& key, Clock::time_point now);

    std::chrono::milliseconds firstDelay_;
    std::mutex mutex_;
    Records names_, addresses_;
};

} // namespace server
