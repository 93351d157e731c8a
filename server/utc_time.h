#pragma once
// A moment's UTC date and time of day, by the calendar arithmetic of <chrono>: gmtime_r takes the
// C library's time zone lock, on which threads writing many times (log lines, listed games) queue.

#include <chrono>

namespace server {

struct UtcTime {
    int year;
    unsigned month, day;
    int hours, minutes, seconds, milliseconds;
};

inline UtcTime utcTime(std::chrono::sys_time<std::chrono::milliseconds> moment) {
    using namespace std::chrono;
    auto day = floor<days>(moment);
    year_month_day date{day};
    hh_mm_ss clock{moment - day};
    return {static_cast<int>(date.year()),
            static_cast<unsigned>(date.month()),
            static_cast<unsigned>(date.day()),
            static_cast<int>(clock.hours().count()),
            static_cast<int>(clock.minutes().count()),
            static_cast<int>(clock.seconds().count()),
            static_cast<int>(clock.subseconds().count())};
}

} // namespace server
