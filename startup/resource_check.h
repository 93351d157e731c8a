#pragma once
// The check at start that the resource folder holds every file the build put into it (listed in
// its manifest.txt): a missing picture is a clear error before the window opens, not a
// placeholder in play.

#include <filesystem>
#include <string>
#include <vector>

// The files of the manifest that are absent or empty (the manifest itself when it is missing).
std::vector<std::string> missingResources(const std::filesystem::path& folder);
