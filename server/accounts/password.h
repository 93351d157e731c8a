#pragma once
// The password digest a client sends is itself only a fixed transform of the password, so it is
// never stored: the server keeps a salted, deliberately slow hash of it.
//
// Each hash takes memory and a processor for its whole run, so a burst of sign-ups or logins must
// not run them all at once: hashes run at most one per processor, within one memory budget, and a
// hash that cannot start by its deadline is not run at all.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <list>
#include <mutex>
#include <optional>
#include <string>

namespace server {

// The argon2id cost of new hashes.
struct PasswordCost {
    unsigned long long passes = 0;
    size_t memoryBytes = 0;
};

// The cost at which `hashesAtOnce` hashes fit in `memoryBudget` together: the interactive cost
// where that fits, else less memory and more passes over it.
PasswordCost passwordCostFor(unsigned hashesAtOnce, size_t memoryBudget);

class PasswordWork {
  public:
    using Clock = std::chrono::steady_clock;

    PasswordWork(unsigned hashesAtOnce, size_t memoryBudget);
    PasswordWork(const PasswordWork&) = delete;
    PasswordWork& operator=(const PasswordWork&) = delete;

    // An argon2id hash string with its own salt and cost; nullopt when it could not start by
    // `deadline` or memory ran out.
    std::optional<std::string> hash(const std::string& digest, Clock::time_point deadline);
    // Whether the digest matches a stored hash (of any cost: the hash names its own); nullopt
    // when the check could not start by `deadline`.
    std::optional<bool> verify(const std::string& digest, const std::string& storedHash,
                               Clock::time_point deadline);
    // Spends the work of one verification at today's cost, so that an unknown name answers no
    // faster than a wrong password; false when it could not start by `deadline`.
    bool verifyAgainstNothing(const std::string& digest, Clock::time_point deadline);

    const PasswordCost& cost() const { return cost_; }

  private:
    class Turn;
    void wakeFirst(); // under the mutex

    PasswordCost cost_;
    size_t budget_;
    std::mutex mutex_;
    unsigned freeSlots_;
    size_t freeMemory_;
    std::list<Turn*> waiting_; // in the order they asked
    std::string decoy_;
};

} // namespace server
