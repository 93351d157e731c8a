#include "storage_fixture.h"

#include "storage/statement.h"

namespace {

// SQLite passes the pointer given at registration second and the prepared statement third.
// sqlite3_sql() returns the text with its `?` placeholders, so expected statements need no values.
int traceStatement(unsigned, void* log, void* statement, void*) {
    static_cast<std::vector<std::string>*>(log)->push_back(
        sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
    return 0;
}

// Every statement SQLite runs on the game database, counted by SQLite itself.
class StatementLog {
  public:
    StatementLog() {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, traceStatement, &statements_);
        // The counter runs for the whole life of the connection, so only the difference from this
        // start value belongs to the log.
        changesBefore_ = sqlite3_total_changes(db);
    }
    // Needs the connection the log began on, so tests that restart end the log's block first.
    ~StatementLog() { sqlite3_trace_v2(db, 0, nullptr, nullptr); }

    std::vector<std::string> writes() const {
        std::vector<std::string> result;
        for (const std::string& sql : statements_) {
            // rfind() from position 0 matches at the start only. BEGIN and COMMIT stay in the
            // result, which lets tests check the transaction too.
            if (sql.rfind("SELECT", 0) != 0) result.push_back(sql);
        }
        return result;
    }
    int rowsChanged() const { return sqlite3_total_changes(db) - changesBefore_; }

  private:
    std::vector<std::string> statements_;
    int changesBefore_ = 0;
};

void writeEveryMirrorBack() {
    updateSettings();
    updateShop();
    updateInfo();
    updateOnline();
    updateAchievements();
}

TEST_F(StorageTest, WriteBackRightAfterStartUpRunsNothing) {
    startUp();
    StatementLog log;
    writeEveryMirrorBack();
    EXPECT_EQ(log.writes(), std::vector<std::string>{});
    EXPECT_EQ(log.rowsChanged(), 0);
}

TEST_F(StorageTest, OneChangedSettingWritesExactlyOneRowInOneTransaction) {
    startUp();
    // The value must differ from the 40 set next, or there would be nothing to write.
    ASSERT_EQ(settings[SETTINGS_CARD_PRECISION], 70);
    settings[SETTINGS_CARD_PRECISION] = 40;
    {
        StatementLog log;
        writeEveryMirrorBack();
        EXPECT_EQ(log.rowsChanged(), 1);
        EXPECT_EQ(log.writes(),
                  (std::vector<std::string>{"BEGIN", "UPDATE SETTINGS SET Value = ? WHERE ID = ?",
                                            "COMMIT"}));
    }
    restart();
    EXPECT_EQ(settings[SETTINGS_CARD_PRECISION], 40);
    EXPECT_EQ(settings[SETTINGS_MUTE_ALL], 0);
}

TEST_F(StorageTest, ASettingAddedSinceAnOlderDatabaseGetsItsFirstFilling) {
    startUp();
    settings[SETTINGS_CARD_PRECISION] = 40;
    updateSettings();
    ASSERT_TRUE(execute(db, "DELETE FROM SETTINGS WHERE ID >= 7"));
    restart();
    EXPECT_EQ(settings[SETTINGS_WINNABLE_ONLY], 1);
    EXPECT_EQ(settings[SETTINGS_UNDO_QUICK_GAMES], 1);
    EXPECT_EQ(settings[SETTINGS_CARD_PRECISION], 40);
    settings[SETTINGS_WINNABLE_ONLY] = 0;
    updateSettings();
    restart();
    EXPECT_EQ(settings[SETTINGS_WINNABLE_ONLY], 0) << "the added row is stored like the others";
}

TEST_F(StorageTest, SeveralChangesShareOneTransaction) {
    startUp();
    info[INFO_COINS] = 120;
    info[INFO_POINTS] = 3400;
    StatementLog log;
    updateInfo();
    EXPECT_EQ(log.rowsChanged(), 2);
    EXPECT_EQ(log.writes().front(), "BEGIN");
    EXPECT_EQ(log.writes().back(), "COMMIT");
    // BEGIN, one UPDATE for each of the two values, COMMIT.
    EXPECT_EQ(log.writes().size(), 4u);
}

TEST_F(StorageTest, ShopEntryWithoutARowLivesInMemoryOnly) {
    startUp();
    // Of these two entries only SHOP_AD_FREE has a row, hence one changed row. After the restart
    // the other is back at the 0 that startUp() gives it, as no row overwrites it.
    shopSettings[SHOP_AD_FREE].value = 1;
    shopSettings[SHOP_CHALLENGE_GAMES].value = 1;
    {
        StatementLog log;
        updateShopSettings();
        EXPECT_EQ(log.rowsChanged(), 1);
    }
    restart();
    EXPECT_EQ(shopSettings[SHOP_AD_FREE].value, 1);
    EXPECT_EQ(shopSettings[SHOP_CHALLENGE_GAMES].value, 0);
    EXPECT_EQ(shopSettings[SHOP_UNDERWATER].value, 1);
}

TEST_F(StorageTest, OnlineValuesTravelAsTextParameters) {
    startUp();
    // Pasted into SQL text, the quote would end the literal; as a bound parameter the string comes
    // back unchanged.
    const std::string hostile = "x'); DROP TABLE ONLINE; --";
    online[ONLINE_USERNAME] = hostile;
    online[ONLINE_AUTOLOGIN] = "OFF";
    updateOnline();
    restart();
    EXPECT_EQ(online[ONLINE_USERNAME], hostile);
    EXPECT_EQ(online[ONLINE_PASSWORD], "");
    EXPECT_EQ(online[ONLINE_AUTOLOGIN], "OFF");
}

TEST_F(StorageTest, AchievementsStoreValueAndSeenAndPassOverEntriesWithoutRow) {
    startUp();
    ASSERT_EQ(achievements.size(), ACHIEVEMENT_COUNT);
    achievements[3].seen = 1;
    achievements[ACHIEVEMENT_COUNT + 1] = {1, 1};
    {
        StatementLog log;
        updateAchievements();
        EXPECT_EQ(log.rowsChanged(), 1);
    }
    restart();
    EXPECT_EQ(achievements[3].value, 0);
    EXPECT_EQ(achievements[3].seen, 1);
    EXPECT_EQ(achievements.size(), ACHIEVEMENT_COUNT);
}

TEST_F(StorageTest, ReadKeepsEntriesBeyondTheLastRow) {
    // Set before startUp(): reading overwrites the keys that have a row but does not empty the
    // map, so this entry keeps its 7.
    info[INFO_POINTS + 1] = 7;
    startUp();
    EXPECT_EQ(info[INFO_BACKGROUND], 3);
    EXPECT_EQ(info[INFO_REFRESH_BANNERS], 30);
    EXPECT_EQ(info[INFO_POINTS + 1], 7);
}

} // namespace
