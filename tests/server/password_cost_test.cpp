// The cost of new password hashes: as many as there are processors fit in the memory budget
// together, and each keeps at least the work of two passes over 19 MiB.

#include "server/accounts/password.h"

#include <gtest/gtest.h>

namespace server {
namespace {

constexpr size_t MIB = 1024 * 1024;

TEST(PasswordCost, AsManyHashesAsProcessorsFitTheBudgetWithoutLessWork) {
    struct Case {
        unsigned processors;
        size_t memory;
        unsigned long long passes;
    };
    const Case cases[] = {
        {1, 64 * MIB, 2},  {4, 64 * MIB, 2},  {5, 51 * MIB, 2},
        {15, 17 * MIB, 3}, {64, 4 * MIB, 10}, {0, 64 * MIB, 2}, // 0: the count is unknown
    };
    for (const Case& c : cases) {
        PasswordCost cost = passwordCostFor(c.processors, 256 * MIB);
        EXPECT_EQ(cost.memoryBytes, c.memory) << c.processors << " processors";
        EXPECT_EQ(cost.passes, c.passes) << c.processors << " processors";
        EXPECT_LE(std::max(1u, c.processors) * cost.memoryBytes, 256 * MIB);
        EXPECT_GE(cost.passes * cost.memoryBytes, 2 * 19 * MIB);
    }
}

} // namespace
} // namespace server
