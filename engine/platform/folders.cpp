/*
 * Keeps one path for each kind of folder and works out per-user defaults from the environment. No
 * folder is created here.
 */
#include "engine/platform/folders.h"

#include <cstdlib>

namespace engine {
namespace {

// Indexed by the number of the Folder value, so the size must follow that enum; until set, each is
// the current folder.
std::filesystem::path folders[3] = {".", ".", "."};

std::filesystem::path xdgFolder(const char* variable, const char* fallback,
                                const std::string& app) {
    const char* value = std::getenv(variable);
    // An empty variable counts as unset.
    if (value && *value) return std::filesystem::path(value) / app;
    const char* home = std::getenv("HOME");
    // Without HOME the fallback sits below the current folder.
    std::filesystem::path base = home && *home ? std::filesystem::path(home) : ".";
    return base / fallback / app;
}

} // namespace

void setFolder(Folder folder, const std::filesystem::path& path) {
    folders[static_cast<int>(folder)] = path;
}

const std::filesystem::path& folderPath(Folder folder) {
    return folders[static_cast<int>(folder)];
}

std::filesystem::path pathFor(const std::string& name, Folder folder) {
    return folderPath(folder) / name;
}

std::filesystem::path defaultDocumentsFolder(const std::string& app) {
    return xdgFolder("XDG_DATA_HOME", ".local/share", app);
}

std::filesystem::path defaultTemporaryFolder(const std::string& app) {
    return xdgFolder("XDG_CACHE_HOME", ".cache", app);
}

} // namespace engine
