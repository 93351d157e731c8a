#include "server/log.h"

#include "server/utc_time.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <unistd.h>

namespace server {

namespace {

std::string utcStamp(std::chrono::system_clock::time_point now) {
    UtcTime t = utcTime(std::chrono::floor<std::chrono::milliseconds>(now));
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", t.year, t.month,
                  t.day, t.hours, t.minutes, t.seconds, t.milliseconds);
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
