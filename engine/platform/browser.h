#pragma once
// Opening an address outside the game: web addresses in the desktop's browser, mail addresses in
// its mail program. Without a window (tests, tools) nothing is opened; the address is kept in
// the run's list of opened addresses instead.

#include <string>
#include <vector>

namespace engine {

// Opens an http, https, mailto or sms address; refuses any other (and one with control characters
// or blanks) with a console line. Returns whether it was handed over.
bool openURL(const std::string& url);
// Every address handed over in this run without a window, oldest first.
const std::vector<std::string>& openedURLs();
void clearOpenedURLs();

} // namespace engine
