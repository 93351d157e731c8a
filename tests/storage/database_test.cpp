#include "storage_fixture.h"

#include "storage/offline_game.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Returns every row as text in column order, with SQL NULL as "NULL" so that it differs from an
// empty string. No error is reported: a statement that does not compile gives no rows, and the
// comparison in the test then fails.
Rows query(sqlite3* handle, const std::string& sql) {
    Rows rows;
    sqlite3_exec(
        handle, sql.c_str(),
        [](void* out, int columns, char** values, char**) {
            // The lambda captures nothing, because SQLite takes a plain function pointer; the
            // result vector arrives through the void pointer instead.
            std::vector<std::string> row;
            for (int c = 0; c < columns; ++c)
                row.push_back(values[c] ? values[c] : "NULL");
            static_cast<Rows*>(out)->push_back(row);
            // Zero tells SQLite to go on with the next row.
            return 0;
        },
        &rows, nullptr);
    return rows;
}

// Numbers the values from 1, so {"0", "70"} becomes the rows {"1", "0"} and {"2", "70"}.
Rows idValueRows(std::vector<std::string> values) {
    Rows rows;
    for (size_t k = 0; k < values.size(); ++k)
        rows.push_back({std::to_string(k + 1), values[k]});
    return rows;
}

TEST_F(StorageTest, InitialDatabaseHoldsTheGameTablesAndStartingRows) {
    setDateClock([] { return dayOfYear(2026, 200); });
    const fs::path file = root / "built.sqlite";
    ASSERT_TRUE(createInitDB(file));
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);

    const std::vector<std::pair<std::string, Rows>> columns{
        {"SETTINGS", {{"ID", "INTEGER"}, {"Value", "INTEGER"}}},
        {"SHOP", {{"ID", "INTEGER"}, {"Value", "INTEGER"}}},
        {"INFO", {{"ID", "INTEGER"}, {"Value", "INTEGER"}}},
        {"ONLINE", {{"ID", "INTEGER"}, {"Value", "VARIANT"}}},
        {"ACHIEVEMENTS", {{"ID", "INTEGER"}, {"Value", "INTEGER"}, {"Seen", "INTEGER"}}},
        {"ONLINEGAME",
         {{"gameID", "INTEGER"},
          {"playerID", "VARCHAR(20)"},
          {"score", "INTEGER"},
          {"hands", "INTEGER"},
          {"isHost", "INTEGER"},
          {"status", "INTEGER"}}},
    };
    for (const auto& [table, expected] : columns) {
        EXPECT_EQ(query(handle, "SELECT name, type FROM pragma_table_info('" + table + "')"),
                  expected)
            << table;
    }
    EXPECT_EQ(query(handle, "SELECT name FROM sqlite_master WHERE type = 'index'"), Rows{});

    EXPECT_EQ(query(handle, "SELECT ID, Value FROM SETTINGS ORDER BY ID"),
              idValueRows({"0", "0", "0", "0", "0", "70", "1", "1", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(query(handle, "SELECT ID, Value FROM SHOP ORDER BY ID"),
              idValueRows({"0", "1", "1", "1", "1", "1", "1", "1"}));
    EXPECT_EQ(query(handle, "SELECT ID, Value FROM INFO ORDER BY ID"),
              idValueRows({"0", "3", "0", "200", "1", "0", "2", "0", "0", "2", "4", "10", "30", "0",
                           "0", "0"}));
    EXPECT_EQ(query(handle, "SELECT ID, Value, typeof(Value) FROM ONLINE ORDER BY ID"),
              (Rows{{"1", "", "text"}, {"2", "", "text"}, {"3", "ON", "text"}}));
    Rows achievementRows;
    for (int k = 1; k <= 14; ++k)
        achievementRows.push_back({std::to_string(k), "0", "0"});
    EXPECT_EQ(query(handle, "SELECT ID, Value, Seen FROM ACHIEVEMENTS ORDER BY ID"),
              achievementRows);
    EXPECT_EQ(query(handle, "SELECT count(*) FROM ONLINEGAME"), Rows{{"0"}});
    sqlite3_close(handle);
    EXPECT_EQ(folderNames(root).size(), 3u) << "no temporary file is left beside it";
}

TEST_F(StorageTest, FirstRunCopiesTheInitialDatabaseByteForByte) {
    ASSERT_TRUE(openDB());
    // Equal bytes show that the file was copied and not built anew from the same rows.
    EXPECT_EQ(fileBytes(databaseFile()), fileBytes(resources / DB_INIT));
    EXPECT_EQ(folderNames(documents), std::vector<std::string>{DB_NAME});
    EXPECT_EQ(console, std::vector<std::string>{});
}

TEST_F(StorageTest, DeveloperSwitchBuildsTheInitialDatabaseInsteadOfOpening) {
    createInit = true;
    // False here means that no database is open for play, not that building failed: the new file
    // lies in the documents folder under the initial database's name.
    EXPECT_FALSE(openDB());
    EXPECT_EQ(db, nullptr);
    EXPECT_EQ(folderNames(documents), std::vector<std::string>{DB_INIT});
}

struct Damage {
    // Becomes part of the test's name, where GoogleTest allows only letters, digits and
    // underscores.
    const char* name;
    // Writes the damaged file; it gets the bytes of a good database so that it can cut or alter
    // them.
    std::function<void(const fs::path& file, const std::string& initial)> apply;
};

class BrokenDatabaseTest : public StorageTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(BrokenDatabaseTest, IsSetAsideAndTheGameStillOpensAndStores) {
    const std::string initial = fileBytes(resources / DB_INIT);
    GetParam().apply(databaseFile(), initial);
    // Read back before start-up, so the file set aside can be compared with exactly what was
    // there.
    const std::string damaged = fileBytes(databaseFile());

    startUp();
    ASSERT_EQ(console.size(), 1u);
    EXPECT_NE(console[0].find("moved aside as " + DB_NAME + ".broken-"), std::string::npos)
        << console[0];
    std::vector<std::string> names = folderNames(documents);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], DB_NAME);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(names[1].rfind(DB_NAME + ".broken-", 0), 0u);
    // The damaged file is kept byte for byte, so whatever it held is still there.
    EXPECT_EQ(fileBytes(documents / names[1]), damaged);

    // The starting value 70 shows that the replacement carries the initial rows.
    EXPECT_EQ(settings[SETTINGS_CARD_PRECISION], 70);
    settings[SETTINGS_CARD_PRECISION] = 40;
    updateSettings();
    insertOfflineGame(5, "7", 10, 0, true, 0);
    // After the restart the changed setting and the game have to come from the new file.
    restart();
    EXPECT_EQ(settings[SETTINGS_CARD_PRECISION], 40);
    EXPECT_EQ(offlineGameExists(), 1);
    // Still the one line from the first start: the replacement opens without being set aside in
    // turn.
    EXPECT_EQ(console.size(), 1u);
}

// The result is a well-formed SQLite file that lacks one table, so opening it succeeds and only a
// look at its tables shows the damage.
void dropTable(const fs::path& file, const std::string& initial, const char* table) {
    writeBytes(file, initial);
    sqlite3* handle = nullptr;
    sqlite3_open(file.c_str(), &handle);
    sqlite3_exec(handle, (std::string("DROP TABLE ") + table).c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(handle);
}

// The damages fail at different stages. Garbage and cut files are not complete databases, SQLite
// accepts a zero-length file as a new empty database, and a file with a dropped table is valid but
// incomplete.
INSTANTIATE_TEST_SUITE_P(
    Damages, BrokenDatabaseTest,
    ::testing::Values(Damage{"GarbageBytes",
                             [](const fs::path& file, const std::string&) {
                                 std::string garbage;
                                 for (int i = 0; i < 2000; ++i)
                                     garbage += "not a database ";
                                 writeBytes(file, garbage);
                             }},
                      Damage{"TruncatedToHalf",
                             [](const fs::path& file, const std::string& initial) {
                                 // The file header survives, but half of the content it describes
                                 // is gone.
                                 writeBytes(file, initial.substr(0, initial.size() / 2));
                             }},
                      Damage{"TruncatedInsideHeader",
                             [](const fs::path& file, const std::string& initial) {
                                 // A SQLite header takes 100 bytes, so 60 end inside it.
                                 writeBytes(file, initial.substr(0, 60));
                             }},
                      Damage{"ZeroLength", [](const fs::path& file,
                                              const std::string&) { writeBytes(file, ""); }},
                      Damage{"MissingMirroredTable",
                             [](const fs::path& file, const std::string& initial) {
                                 dropTable(file, initial, "INFO");
                             }},
                      Damage{"MissingOfflineGameTable",
                             [](const fs::path& file, const std::string& initial) {
                                 dropTable(file, initial, "ONLINEGAME");
                             }}),
    [](const ::testing::TestParamInfo<Damage>& param) { return param.param.name; });

TEST_F(StorageTest, MissingInitialResourceIsReportedAndTheRowsAreBuiltInPlace) {
    // With nothing to copy from, start-up has to build the tables and starting rows itself, and
    // they must hold the same 70 as the shipped file.
    fs::remove(resources / DB_INIT);
    startUp();
    EXPECT_EQ(console, std::vector<std::string>{"read error!"});
    EXPECT_EQ(settings[SETTINGS_CARD_PRECISION], 70);
    settings[SETTINGS_MUTE_ALL] = 1;
    updateSettings();
    // Shows that the rows built in place are in a real file and not only in memory.
    restart();
    EXPECT_EQ(settings[SETTINGS_MUTE_ALL], 1);
}

TEST_F(StorageTest, UnwritableDocumentsFolderLeavesTheGameRunningWithoutStorage) {
    writeBytes(root / "blocked", "a file where a folder should be");
    engine::setFolder(engine::Folder::Documents, root / "blocked" / "documents");
    EXPECT_FALSE(openDB());
    ASSERT_EQ(console.size(), 2u);
    EXPECT_EQ(console[0], "writeFileName open error!");
    EXPECT_EQ(console[1].rfind("cannot store: ", 0), 0u) << console[1];

    settings[SETTINGS_CARD_PRECISION] = 40;
    readSettings();
    updateSettings();
    insertOfflineGame(1, "2", 3, 4, false, 0);
    EXPECT_EQ(settings[SETTINGS_CARD_PRECISION], 40);
    EXPECT_EQ(offlineGameExists(), 0);
    EXPECT_TRUE(getOfflineGame().empty());
}

} // namespace
