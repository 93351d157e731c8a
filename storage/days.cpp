#include "storage/days.h"

#include "storage/mirrors.h"
#include "storage/rows.h"

#include <ctime>

namespace {

std::function<std::time_t()> dateClock;

std::time_t currentTime() {
    return dateClock ? dateClock() : std::time(nullptr);
}

std::tm localDate() {
    std::time_t now = currentTime();
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

} // namespace

void setDateClock(std::function<std::time_t()> now) {
    dateClock = std::move(now);
}

int getDateString() {
    return localDate().tm_yday + 1;
}

int getDayNumber() {
    std::tm date = localDate();
    std::tm midnight{};
    midnight.tm_year = date.tm_year;
    midnight.tm_mon = date.tm_mon;
    midnight.tm_mday = date.tm_mday;
    return static_cast<int>(timegm(&midnight) / 86400);
}

std::string utcDateText() {
    std::time_t now = currentTime();
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
    return text;
}

void updateLastEnters() {
    int today = getDateString();
    int last = info[INFO_LAST_ENTER_DATE];
    if (today == last) return;
    // On the first day of a year any stored day of the year before counts as yesterday.
    bool yesterday = today < last ? today == 1 : today - last == 1;
    int count = info[INFO_CONSECUTIVE_ENTERS];
    info[INFO_CONSECUTIVE_ENTERS] = yesterday ? count + 1 : 1;
    info[INFO_LAST_ENTER_DATE] = today;
    updateInfo();
}
