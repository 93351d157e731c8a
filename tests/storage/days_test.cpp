#include "storage_fixture.h"

namespace {

TEST_F(StorageTest, DayOfYearFollowsTheLocalDate) {
    const std::vector<std::pair<std::time_t, int>> cases{
        {dayOfYear(2027, 1), 1}, {dayOfYear(2027, 365), 365}, {dayOfYear(2028, 366), 366}};
    for (const auto& [now, day] : cases) {
        setDateClock([now = now] { return now; });
        EXPECT_EQ(getDateString(), day);
    }
}

TEST_F(StorageTest, DayNumbersCountOnAcrossTheTurnOfAYear) {
    auto numberOf = [](std::time_t now) {
        setDateClock([now] { return now; });
        return getDayNumber();
    };
    EXPECT_EQ(numberOf(dayOfYear(2027, 1)) - numberOf(dayOfYear(2026, 365)), 1);
    EXPECT_EQ(numberOf(dayOfYear(2029, 1)) - numberOf(dayOfYear(2028, 1)), 366);
    EXPECT_EQ(numberOf(dayOfYear(1970, 1)), 0);
    setDateClock({});
}

struct EntersCase {
    const char* name;
    int last;
    int today;
    int countBefore;
    int countAfter;
};

TEST_F(StorageTest, ConsecutiveDaysAreCountedAndStored) {
    const std::vector<EntersCase> cases{
        {"next day", 99, 100, 4, 5},
        {"a day skipped", 99, 101, 4, 1},
        {"same day", 150, 150, 4, 4},
        {"new year after the last day", 365, 1, 4, 5},
        {"new year after another day of the old year", 200, 1, 4, 5},
        {"earlier day of a later year", 200, 2, 4, 1},
    };
    startUp();
    for (const EntersCase& c : cases) {
        SCOPED_TRACE(c.name);
        info[INFO_LAST_ENTER_DATE] = c.last;
        info[INFO_CONSECUTIVE_ENTERS] = c.countBefore;
        updateInfo();
        setDateClock([today = c.today] { return dayOfYear(2026, today); });

        const int changesBefore = sqlite3_total_changes(db);
        updateLastEnters();
        EXPECT_EQ(info[INFO_CONSECUTIVE_ENTERS], c.countAfter);
        EXPECT_EQ(info[INFO_LAST_ENTER_DATE], c.today);
        // Each comparison adds 1 if its value changes, so an equal value must cost no row: "next
        // day" expects 1 + 1 = 2, "same day" 0 + 0 = 0.
        EXPECT_EQ(sqlite3_total_changes(db) - changesBefore,
                  (c.last != c.today) + (c.countBefore != c.countAfter));

        // Emptied first, so the values compared below can only come from the database.
        info.clear();
        readInfo();
        EXPECT_EQ(info[INFO_CONSECUTIVE_ENTERS], c.countAfter);
        EXPECT_EQ(info[INFO_LAST_ENTER_DATE], c.today);
    }
}

} // namespace
