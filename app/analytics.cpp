/*
 * Writes each event as a line of JSON to a local file, opened and closed anew every time. The file
 * name is read from the settings at each call, so a changed setting takes effect with the next
 * event. initAnalytics only stores the key; events sent before it carry none.
 */
#include "app/analytics.h"

#include "app/config.h"

#include "engine/platform/console.h"
#include "engine/platform/folders.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace {

std::string sessionKey;

// The setting names a file of the documents folder, never a path that leads elsewhere.
std::string sinkName() {
    std::string name = config.get("analytics_file");
    // An empty name, "..", or "logs/a" gives empty text, which the callers take as no service.
    bool plain =
        !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
    return plain ? name : std::string();
}

std::string utcNow() {
    std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // The pattern yields 20 characters and a terminating zero, so 32 bytes are enough.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

} // namespace

bool analyticsPresent() {
    return !sinkName().empty();
}

void initAnalytics(const std::string& key) {
    sessionKey = key;
}

void sendAnalyticsEvent(const std::string& name) {
    std::string file = sinkName();
    if (file.empty()) return;
    nlohmann::json event = {{"time", utcNow()}, {"event", name}};
    if (!sessionKey.empty()) event["key"] = sessionKey;
    // One write of a whole line in append mode, so a line is never torn or interleaved.
    std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    auto path = engine::pathFor(file, engine::Folder::Documents);
    // The mode applies only when the file is created, and then lets just its owner read and write
    // it.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    bool written = fd >= 0 && ::write(fd, line.data(), line.size()) == ssize_t(line.size());
    // Saved before close, which may overwrite errno.
    int error = errno;
    if (fd >= 0) ::close(fd);
    if (!written)
        engine::consoleLine("analytics: cannot write " + path.string() + ": " +
                            std::strerror(error));
}
