#pragma once
// Whole-file writes that never leave a half-written file under the target name: the bytes go to a
// temporary file in the same folder, are flushed to the disk and then renamed over the target. The
// file is the player's alone (0600): what the game stores (a session token among it) is read by
// nobody else.

#include <filesystem>
#include <string_view>

enum class FileWrite { Written, OpenFailed, WriteFailed };

FileWrite writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);
