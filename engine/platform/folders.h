#pragma once
// The game's folders: documents (what it stores), temporary (caches, the photo) and resources
// (read-only files shipped with it). Set once at start-up from the command line or XDG defaults.

#include <filesystem>
#include <string>

namespace engine {

enum class Folder { Documents, Temporary, Resource };

void setFolder(Folder folder, const std::filesystem::path& path);
const std::filesystem::path& folderPath(Folder folder);
// The full path of a file name inside a folder.
std::filesystem::path pathFor(const std::string& name, Folder folder);

// XDG defaults: $XDG_DATA_HOME/<app> (else ~/.local/share/<app>) and $XDG_CACHE_HOME/<app>
// (else ~/.cache/<app>).
std::filesystem::path defaultDocumentsFolder(const std::string& app);
std::filesystem::path defaultTemporaryFolder(const std::string& app);

} // namespace engine
