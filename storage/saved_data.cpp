/*
 * Keeps two optional globals in a JSON file. saveData() builds the object anew from whichever
 * globals are set, and loadData() copies back only keys of the expected type.
 */
#include "storage/saved_data.h"

#include "engine/platform/folders.h"
#include "storage/atomic_file.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

std::optional<std::string> type_current;
std::optional<bool> world;

namespace {

std::filesystem::path savedDataPath() {
    return engine::pathFor("data.txt", engine::Folder::Documents);
}

} // namespace

void saveData() {
    nlohmann::json saved = nlohmann::json::object();
    if (type_current) saved["type_current"] = *type_current;
    if (world) saved["world"] = *world;
    writeFileAtomically(savedDataPath(), saved.dump());
}

void loadData() {
    std::ifstream file(savedDataPath(), std::ios::binary);
    if (!file) return;
    std::stringstream text;
    text << file.rdbuf();
    // With exceptions turned off, malformed text gives a discarded value, which the is_object()
    // test below rejects.
    nlohmann::json saved = nlohmann::json::parse(text.str(), nullptr, false);
    if (!saved.is_object()) return;
    // A key of another type leaves the global as it was.
    if (auto key = saved.find("type_current"); key != saved.end() && key->is_string()) {
        type_current = key->get<std::string>();
    }
    if (auto key = saved.find("world"); key != saved.end() && key->is_boolean()) {
        world = key->get<bool>();
    }
}
