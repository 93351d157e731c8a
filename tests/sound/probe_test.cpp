// The network probe and analytics through the game's own start and resume events, against a
// loopback server standing in for the probe address.

#include "pump.h"
#include "test_server.h"

#include "app/analytics.h"
#include "app/config.h"
#include "app/device.h"
#include "app/flags.h"
#include "app/globals.h"
#include "app/shared.h"
#include "app/sound.h"
#include "startup/lifecycle.h"
#include "storage/db.h"
#include "storage/rows.h"

#include "engine/audio/audio.h"
#include "engine/net/http.h"
#include "engine/platform/console.h"
#include "engine/platform/folders.h"
#include "engine/runtime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Each test owns its server process, so the hit counts start from zero and probes of one test
// cannot show up in another.
class ProbeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_GT(server.port(), 0) << "the test server did not start";
        std::string pattern = (fs::temp_directory_path() / "probe-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directories(root / "documents");
        fs::create_directories(root / "resources");
        // The folders lead into the temporary root before the load steps run, so the database and
        // the event file stay inside it.
        engine::setFolder(engine::Folder::Documents, root / "documents");
        engine::setFolder(engine::Folder::Temporary, root);
        engine::setFolder(engine::Folder::Resource, root / "resources");
        engine::setConsoleSink([](const std::string&) {});
        ASSERT_TRUE(createInitDB(root / "resources" / DB_INIT));
        // The probe address and analytics settings are in place before the load steps and before
        // any system event is sent.
        config.values["probe_url"] = server.url("/probe");
        config.values["analytics_file"] = "events.jsonl";
        config.values["analytics_key"] = "K2345678901234567890";
        std::string error;
        ASSERT_TRUE(engine::runtime().start({true, 960, 640}, error)) << error;
        runLoadSteps({thisMachine(960, 640), 7});
        // Starts as true so that a test can see a new probe set it back to false.
        Global.isNetAvailable = true;
    }

    void TearDown() override {
        // Requests are cancelled and the database closed before the folder goes. The rest puts
        // back process-wide state that the next test would otherwise inherit.
        engine::cancelAllHttpRequests();
        closeDB();
        engine::audio().close();
        engine::setConsoleSink({});
        config = {};
        setDefaultBuildFlags();
        Global.isNetAvailable = false;
        fs::remove_all(root);
    }

    // Asks the server for its own count, so a probe that was sent is seen even if its answer
    // changed nothing. The server does not count /hits requests, so asking leaves the tally alone.
    int probesSeen() {
        // Zero is a valid count, so -1 stands for "no answer yet".
        int seen = -1;
        engine::httpGet(server.url("/hits?path=/probe"),
                        [&](const engine::HttpResponse& r) { seen = std::stoi(r.body); });
        EXPECT_TRUE(pumpUntil([&] { return seen >= 0; }));
        return seen;
    }

    // A missing file gives an empty list, the same as a file without events.
    std::vector<std::string> events() {
        std::vector<std::string> lines;
        std::ifstream in(root / "documents" / "events.jsonl");
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    TestServer server;
    fs::path root;
};

// The parameter is `noOnline`: only a build without online features probes.
class ProbeBuildTest : public ProbeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ProbeBuildTest, OnlyABuildWithoutOnlineFeaturesProbesAndLogsEvents) {
    // Sets the global flag and keeps a local copy that selects the expected numbers below.
    bool probes = noOnline = GetParam();
    engine::runtime().sendSystemEvent(engine::SystemEvent::Start);
    EXPECT_FALSE(Global.isNetAvailable); // a new probe starts from "no network"
    // The event only starts the probe; its answer needs the loop to turn, so the request is still
    // in flight here.
    EXPECT_EQ(engine::httpRequestsInFlight(), probes ? 1 : 0);
    if (probes) {
        ASSERT_TRUE(pumpUntil([] { return Global.isNetAvailable; }));
    }
    // For a build that must not probe, pumping for this count also gives a stray probe the chance
    // to show itself.
    EXPECT_EQ(probesSeen(), probes ? 1 : 0);
    logEvent("Quick Game");

    engine::runtime().sendSystemEvent(engine::SystemEvent::Suspend);
    engine::runtime().sendSystemEvent(engine::SystemEvent::Resume);
    EXPECT_FALSE(Global.isNetAvailable);
    if (probes) {
        ASSERT_TRUE(pumpUntil([] { return Global.isNetAvailable; }));
    }
    // Suspend and resume together add exactly one probe to the one from the start event.
    EXPECT_EQ(probesSeen(), probes ? 2 : 0);
    logEvent("Change Settings");

    auto lines = events();
    if (!probes) {
        EXPECT_TRUE(lines.empty());
        return;
    }
    // The second event was appended after the resume, so the file keeps earlier lines.
    ASSERT_EQ(lines.size(), 2u);
    auto first = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(first["event"], "Quick Game");
    EXPECT_EQ(first["key"], "K2345678901234567890");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], "Change Settings");
}

// The parameter is the value of noOnline, so false is named "Online" and true "NoOnline".
INSTANTIATE_TEST_SUITE_P(Builds, ProbeBuildTest, ::testing::Values(false, true),
                         [](const auto& param) { return param.param ? "NoOnline" : "Online"; });

TEST_F(ProbeTest, AProbeWithoutAnOkAnswerLeavesTheNetworkOff) {
    noOnline = true;
    RefusingLoopbackPort refused;
    for (const std::string& url : {server.url("/missing"), refused.url()}) {
        config.values["probe_url"] = url;
        isNetworkAvailable(true);
        ASSERT_TRUE(pumpUntil([] { return engine::httpRequestsInFlight() == 0; })) << url;
        EXPECT_FALSE(Global.isNetAvailable) << url;
    }
    logEvent("Quick Game");
    EXPECT_TRUE(events().empty());
}

} // namespace
