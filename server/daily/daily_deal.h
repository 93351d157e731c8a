#pragma once
// The day's deal: a classic deal number that every server computes alike from the UTC date, and
// always one the solver found winnable by the game's own rules.

#include <cstdint>
#include <string>

namespace server {

// "YYYY-MM-DD", the UTC date of a moment in unix seconds.
std::string utcDate(std::int64_t unixSeconds);

// The deal of `date` ("YYYY-MM-DD"): the first 8 bytes of the BLAKE2b-256 hash of the date text,
// read little-endian, mapped into 1..1,000,000; from there the numbers are tried upward (after
// 1,000,000 comes 1) until one is winnable. The search is bounded in iterations only, so that
// the answer does not hang on a machine's speed. Computed once per date and process.
int dailyDealNumber(const std::string& date);

} // namespace server
