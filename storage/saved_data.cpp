#include "storage/saved_data.h"

#include "engine/platform/bounded_file.h"
#include "engine/platform/folders.h"
#include "storage/atomic_file.h"

#include <nlohmann/json.hpp>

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
    auto file = engine::readBoundedFile(savedDataPath(), engine::SMALL_RECORD_LIMIT);
    if (!file) return;
    nlohmann::json saved = nlohmann::json::parse(file.bytes, nullptr, false);
    if (!saved.is_object()) return;
    if (auto key = saved.find("type_current"); key != saved.end() && key->is_string()) {
        type_current = key->get<std::string>();
    }
    if (auto key = saved.find("world"); key != saved.end() && key->is_boolean()) {
        world = key->get<bool>();
    }
}
