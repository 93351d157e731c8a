#include "startup/resource_check.h"

#include "engine/platform/bounded_file.h"

#include <sstream>
#include <system_error>

std::vector<std::string> missingResources(const std::filesystem::path& folder) {
    const std::string manifestName = "manifest.txt";
    auto manifest = engine::readBoundedFile(folder / manifestName, engine::DOCUMENT_LIMIT);
    if (!manifest) return {manifestName};
    std::vector<std::string> missing;
    std::istringstream lines(manifest.bytes);
    for (std::string name; std::getline(lines, name);) {
        std::filesystem::path file(name);
        // Only files inside the folder are the game's.
        if (name.empty() || file.is_absolute() || name.find("..") != std::string::npos) continue;
        std::error_code error;
        if (!std::filesystem::is_regular_file(folder / file, error) ||
            std::filesystem::file_size(folder / file, error) == 0 || error)
            missing.push_back(name);
    }
    return missing;
}
