#include "server/accounts/password.h"

#include <sodium.h>

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace server {

namespace {

constexpr size_t MIB = 1024 * 1024;
// The least work of one hash, in bytes times passes: two passes over 19 MiB, a common floor for
// argon2id. With less memory than that each hash takes more passes.
constexpr size_t LEAST_WORK = 2 * 19 * MIB;

// The memory a stored hash takes to verify, from its own "m=<KiB>" parameter; the whole budget
// when it cannot be read, so that such a hash runs alone.
size_t memoryOf(const std::string& storedHash, size_t budget) {
    size_t at = storedHash.find("$m=");
    if (at == std::string::npos) return budget;
    size_t kib = 0;
    const char* first = storedHash.data() + at + 3;
    auto [end, error] = std::from_chars(first, storedHash.data() + storedHash.size(), kib);
    if (error != std::errc() || end == first) return budget;
    return std::min(budget, kib * 1024);
}

} // namespace

PasswordCost passwordCostFor(unsigned hashesAtOnce, size_t memoryBudget) {
    size_t share = memoryBudget / std::max(1u, hashesAtOnce) / MIB * MIB;
    size_t memory = std::clamp(share, size_t{crypto_pwhash_MEMLIMIT_MIN},
                               size_t{crypto_pwhash_MEMLIMIT_INTERACTIVE});
    unsigned long long passes = std::max<unsigned long long>(crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                                             (LEAST_WORK + memory - 1) / memory);
    return {passes, memory};
}

// A processor and the memory of one hash, held for its run. Turns are given in the order they
// were asked for, so that a hash that needs more memory than most (one stored at an older cost)
// is not passed over until its deadline.
class PasswordWork::Turn {
  public:
    Turn(PasswordWork& work, size_t memory, Clock::time_point deadline)
        : work_(work), memory_(memory) {
        std::unique_lock lock(work_.mutex_);
        auto place = work_.waiting_.insert(work_.waiting_.end(), this);
        taken_ = wake_.wait_until(lock, deadline, [&] {
            return work_.waiting_.front() == this && work_.freeSlots_ > 0 &&
                   work_.freeMemory_ >= memory_;
        });
        work_.waiting_.erase(place);
        if (taken_) {
            --work_.freeSlots_;
            work_.freeMemory_ -= memory_;
        }
        work_.wakeFirst(); // the next in line may go now, or be first now
    }
    ~Turn() {
        if (!taken_) return;
        std::lock_guard lock(work_.mutex_);
        ++work_.freeSlots_;
        work_.freeMemory_ += memory_;
        work_.wakeFirst();
    }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    explicit operator bool() const { return taken_; }

    std::condition_variable wake_;

  private:
    PasswordWork& work_;
    size_t memory_;
    bool taken_ = false;
};

void PasswordWork::wakeFirst() {
    if (!waiting_.empty()) waiting_.front()->wake_.notify_one();
}

PasswordWork::PasswordWork(unsigned hashesAtOnce, size_t memoryBudget)
    : cost_(passwordCostFor(hashesAtOnce, memoryBudget)), budget_(memoryBudget),
      freeSlots_(std::max(1u, hashesAtOnce)), freeMemory_(memoryBudget) {
    auto decoy = hash("decoy", Clock::now() + std::chrono::seconds(10));
    if (!decoy) throw std::runtime_error("cannot hash a password: out of memory");
    decoy_ = *decoy;
}

std::optional<std::string> PasswordWork::hash(const std::string& digest,
                                              Clock::time_point deadline) {
    Turn turn(*this, cost_.memoryBytes, deadline);
    if (!turn) return std::nullopt;
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(hash, digest.data(), digest.size(), cost_.passes, cost_.memoryBytes,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::nullopt;
    return std::string(hash);
}

std::optional<bool> PasswordWork::verify(const std::string& digest, const std::string& storedHash,
                                         Clock::time_point deadline) {
    Turn turn(*this, memoryOf(storedHash, budget_), deadline);
    if (!turn) return std::nullopt;
    return crypto_pwhash_str_verify(storedHash.c_str(), digest.data(), digest.size()) == 0;
}

bool PasswordWork::verifyAgainstNothing(const std::string& digest, Clock::time_point deadline) {
    return verify(digest, decoy_, deadline).has_value();
}

} // namespace server
