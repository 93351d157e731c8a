#pragma once
// The server's log: one line per event on standard error, never interleaved.

#include <string>

namespace server {

void logLine(const std::string& line);

} // namespace server
