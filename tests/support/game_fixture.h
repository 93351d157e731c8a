#pragma once
// A fresh headless game for each test: its own documents and temporary folders, the generated
// resources, the virtual clock, and the real start-up steps.

#include "app/device.h"
#include "startup/lifecycle.h"
#include "storage/db.h"

#include "engine/fx/particles.h"
#include "engine/net/connection.h"
#include "engine/platform/console.h"
#include "engine/platform/folders.h"
#include "engine/runtime.h"
#include "engine/scene/scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

class GameFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device seed;
        folder = std::filesystem::temp_directory_path() /
                 ("brindle-test-" + std::to_string(seed()) + "-" + std::to_string(seed()));
        std::filesystem::create_directories(folder / "documents");
        std::filesystem::create_directories(folder / "temporary");
        engine::setFolder(engine::Folder::Documents, folder / "documents");
        engine::setFolder(engine::Folder::Temporary, folder / "temporary");
        engine::setFolder(engine::Folder::Resource, BRINDLE_RESOURCE_DIR);
        startRuntime(960, 640);
    }

    void TearDown() override {
        engine::setForcedOffline(false);
        engine::setInterfaceCheck({});
        engine::setConsoleSink({});
        closeDB();
        engine::scenes().reset();
        // Emitters are process-wide and outlive a scene that was never left.
        engine::fx::cleanUpAll();
        engine::runtime().shutdown();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    void startRuntime(int width, int height) {
        engine::scenes().reset();
        std::string error;
        engine::RuntimeOptions options;
        options.headless = true;
        options.pixelWidth = width;
        options.pixelHeight = height;
        ASSERT_TRUE(engine::runtime().start(options, error)) << error;
    }

    // Launch: the load steps, then the start event.
    void launch(DeviceFacts facts = thisMachine(960, 640)) {
        runLoadSteps({facts, 42});
        engine::runtime().sendSystemEvent(engine::SystemEvent::Start);
    }
    // The start-up without its first screen: the load steps, then the start's own work.
    void startUp(DeviceFacts facts = thisMachine(960, 640)) {
        runLoadSteps({facts, 42});
        startOrResume();
    }

    // From here on the game's console lines are kept in `console` instead of shown.
    void keepConsole() {
        engine::setConsoleSink([this](const std::string& line) { console.push_back(line); });
    }
    std::vector<std::string> console;

    std::filesystem::path documents() const { return folder / "documents"; }

    std::filesystem::path folder;
};
