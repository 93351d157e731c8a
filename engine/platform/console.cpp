/*
 * Sends each diagnostic line to the installed sink or, while there is none, to stderr with a line
 * break added.
 */
#include "engine/platform/console.h"

#include <cstdio>

namespace engine {
namespace {
std::function<void(const std::string&)> consoleSink;
}

void consoleLine(const std::string& line) {
    if (consoleSink) {
        consoleSink(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

void setConsoleSink(std::function<void(const std::string&)> sink) {
    consoleSink = std::move(sink);
}

} // namespace engine
