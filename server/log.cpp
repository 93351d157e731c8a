#include "server/log.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <unistd.h>

namespace server {

namespace {

// The time stamp by the calendar arithmetic of <chrono>: gmtime_r takes the C library's time zone
// lock, on which every request's line queued.
std::string utcStamp(std::chrono::system_clock::time_point now) {
    using namespace std::chrono;
    auto millis = floor<milliseconds>(now);
    auto day = floor<days>(millis);
    year_month_day date{day};
    hh_mm_ss clock{millis - day};
    char stamp[40];
    std::snprintf(
        stamp, sizeof stamp, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
        static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
        static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
    return stamp;
}

} // namespace

void logLine(const std::string& line) {
    std::string text = utcStamp(std::chrono::system_clock::now()) + " " + line + "\n";
    // Made outside the lock, written under it: a pipe keeps only short writes whole.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t written = ::write(STDERR_FILENO, data, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return; // nowhere to log to: the server goes on without its log
        data += written;
        left -= static_cast<size_t>(written);
    }
}

} // namespace server
