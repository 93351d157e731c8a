#include "server/daily/daily_deal.h"

#include "game/deal_judge.h"
#include "protocol/deal_number.h"
#include "server/utc_time.h"

#include <sodium.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <mutex>

namespace server {

namespace {

// Only the iteration bound decides: a time bound would let a busy server judge otherwise.
constexpr VerdictBounds DAILY_BOUNDS{100'000, std::chrono::hours(24)};

int firstCandidate(const std::string& date) {
    std::array<unsigned char, crypto_generichash_BYTES> hash{};
    crypto_generichash(hash.data(), hash.size(),
                       reinterpret_cast<const unsigned char*>(date.data()), date.size(), nullptr,
                       0);
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = value << 8 | hash[static_cast<size_t>(i)];
    return static_cast<int>(value % protocol::DEAL_NUMBER_MAX) + protocol::DEAL_NUMBER_MIN;
}

int nextNumber(int number) {
    return number == protocol::DEAL_NUMBER_MAX ? protocol::DEAL_NUMBER_MIN : number + 1;
}

} // namespace

std::string utcDate(std::int64_t unixSeconds) {
    UtcTime t = utcTime(
        std::chrono::sys_time<std::chrono::milliseconds>(std::chrono::seconds(unixSeconds)));
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", t.year, t.month, t.day);
    return text;
}

int dailyDealNumber(const std::string& date) {
    // One date at a time is judged; the requests of that day wait for it, then read it.
    static std::mutex mutex;
    static std::string knownDate;
    static int knownNumber = 0;
    std::lock_guard lock(mutex);
    if (date == knownDate) return knownNumber;
    std::atomic<bool> never{false};
    int number = firstCandidate(date);
    while (judgeDeal(protocol::classicDeal(number), DAILY_BOUNDS, never).verdict !=
           Verdict::Winnable)
        number = nextNumber(number);
    knownDate = date;
    knownNumber = number;
    return number;
}

} // namespace server
