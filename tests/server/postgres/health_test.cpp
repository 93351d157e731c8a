// /healthz on PostgreSQL: unavailable while no connection to the database can be had, available
// again once one can.

#include "cluster.h"

#include <gtest/gtest.h>

namespace servertest {
namespace {

TEST(PostgresHealth, IsUnavailableWhileTheDatabaseIsAway) {
    PostgresCluster cluster;
    auto server = cluster.server();
    EXPECT_EQ(server->get("/healthz").status, 200);
    ASSERT_TRUE(cluster.stop());
    EXPECT_EQ(server->get("/healthz").status, 503);
    ASSERT_TRUE(cluster.resume());
    // A pooled connection that outlived the restart fails once and is dropped with the idle ones.
    int status = 0;
    for (int attempt = 0; attempt < 5 && status != 200; ++attempt)
        status = server->get("/healthz").status;
    EXPECT_EQ(status, 200);
}

} // namespace
} // namespace servertest
