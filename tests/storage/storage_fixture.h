/*
 * Supplies file helpers and a base class that points the engine's folders, console and clock at
 * the test. startUp() opens the database and fills the global maps; restart() does it again from
 * empty maps, so what comes back must have been stored. The maps, the connection and the clock are
 * global, so TearDown has to undo them for the next test.
 */
#pragma once
// A fresh documents and resources folder per test, with the initial database built into the
// resources, the console captured and the shared records emptied.

#include "app/globals.h"
#include "engine/platform/console.h"
#include "engine/platform/folders.h"
#include "storage/days.h"
#include "storage/db.h"
#include "storage/mirrors.h"
#include "storage/rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

inline std::string fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void writeBytes(const fs::path& file, const std::string& bytes) {
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the caller goes on.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::vector<std::string> folderNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator promises no order, so sorting makes the list comparable.
    std::sort(names.begin(), names.end());
    return names;
}

// A local time on the given day of the given year, at noon.
inline std::time_t dayOfYear(int year, int day) {
    std::tm local{};
    local.tm_year = year - 1900;
    // The month stays at January and mktime() carries the surplus days over: day 60 of 2026
    // becomes 1 March (31 + 28 = 59).
    local.tm_mday = day;
    local.tm_hour = 12;
    // Lets mktime() find out whether daylight saving applies on that day; noon keeps an hour's
    // shift within the same date.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

class StorageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "storage-XXXXXX").string();
        // mkdtemp() replaces the X's in place, so `pattern` must be writable and is the folder's
        // real name only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        documents = root / "documents";
        resources = root / "resources";
        fs::create_directories(documents);
        fs::create_directories(resources);
        engine::setFolder(engine::Folder::Documents, documents);
        engine::setFolder(engine::Folder::Temporary, root);
        engine::setFolder(engine::Folder::Resource, resources);
        engine::setConsoleSink([this](const std::string& line) { console.push_back(line); });
        ASSERT_TRUE(createInitDB(resources / DB_INIT));
        resetGlobals();
    }

    void TearDown() override {
        closeDB();
        createInit = false;
        setDateClock({});
        // The sink captures this fixture, which is destroyed after TearDown; a later console line
        // would otherwise reach a dead vector.
        engine::setConsoleSink({});
        resetGlobals();
        fs::remove_all(root);
    }

    static void resetGlobals() {
        settings.clear();
        info.clear();
        online.clear();
        shopSettings.clear();
        achievements.clear();
        type_current.reset();
        world.reset();
    }

    // The storage part of the load steps, with the shop catalogue's ninth entry present.
    static void startUp() {
        shopSettings[SHOP_CHALLENGE_GAMES].value = 0;
        ASSERT_TRUE(openDB());
        readSettings();
        readShop();
        readInfo();
        readOnline();
        readAchievements();
    }

    static void restart() {
        closeDB();
        // Reading leaves entries without a row in place, so without this a value held only in
        // memory would pass for a stored one.
        resetGlobals();
        startUp();
    }

    fs::path databaseFile() const { return documents / DB_NAME; }

    fs::path root, documents, resources;
    std::vector<std::string> console;
};
