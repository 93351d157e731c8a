#pragma once
// Whole-file writes that never leave a half-written file under the target name: the bytes go to a
// temporary file in the same folder, are flushed to the disk and then renamed over the target.

#include <filesystem>
#include <string_view>

enum class FileWrite { Written, OpenFailed, WriteFailed };

FileWrite writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);
