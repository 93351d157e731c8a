#pragma once
// The synthetic players the load benchmarks seed: one population, player for player, whichever
// store holds it, so that the stores' figures compare.

#include "protocol/rating.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

namespace server {

struct SeededPlayer {
    std::string id, name;
    int country = 0;
    int rating = 0;
    std::int64_t score = 0;
};

class SeededPlayers {
  public:
    explicit SeededPlayers(unsigned seed) : seed_(seed), random_(seed) {}

    // Ids are 16 digits: a 7, the seed's own four digits, the player's number.
    std::string idOf(int i) const {
        std::string digits = std::to_string(i);
        // Appended, not "7" + text: GCC 12 warns falsely of overlapping copies (-Wrestrict) there.
        std::string id = "7";
        id += std::to_string(seed_ % 1000 + 1000);
        id.append(12 - digits.size(), '0');
        return id + digits;
    }

    // The players in order: the i-th call makes player i.
    SeededPlayer next() {
        SeededPlayer p;
        p.id = idOf(made_++);
        p.name = "seed " + p.id;
        p.rating = std::clamp(static_cast<int>(rating_(random_)), 100, 3000);
        p.score = static_cast<std::int64_t>(score_(random_));
        p.country = country_(random_);
        return p;
    }

  private:
    unsigned seed_;
    int made_ = 0;
    std::mt19937_64 random_;
    std::normal_distribution<double> rating_{protocol::START_RATING, 250};
    std::exponential_distribution<double> score_{1.0 / 50000};
    std::uniform_int_distribution<int> country_{1, 197};
};

} // namespace server
