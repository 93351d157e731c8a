#pragma once
// The saved-data file "data.txt" in the documents folder: a JSON object holding the globals
// `type_current` and `world`, each key only while its global is set.

#include <optional>
#include <string>

// Copies of the file's keys; unset while absent.
extern std::optional<std::string> type_current;
extern std::optional<bool> world;

// Writes the file from the globals; a file that cannot be written is skipped.
void saveData();
// Sets each global whose key the file holds; a missing or unreadable file changes nothing.
void loadData();
