#pragma once
// Diagnostic output: one line on the console (stderr). Tests may capture the lines.

#include <functional>
#include <string>

namespace engine {

void consoleLine(const std::string& line);
// Replaces where console lines go (tests); an empty function restores stderr.
void setConsoleSink(std::function<void(const std::string&)> sink);

} // namespace engine
