#pragma once
// Reading a whole file that the game then parses, never more than a bound fitting what it holds: a
// damaged or hostile file (a saved login of 100 MB) is refused before a byte of it is parsed.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Bounds for the kinds of file the game reads.
constexpr std::size_t SMALL_RECORD_LIMIT = 64 * 1024;    // saved login, saved data, a deal
constexpr std::size_t DOCUMENT_LIMIT = 4 * 1024 * 1024;  // settings, glyph data, pages, styles
constexpr std::size_t DATABASE_LIMIT = 64 * 1024 * 1024; // the initial database
constexpr std::size_t FONT_LIMIT = 32 * 1024 * 1024;     // a font face
constexpr std::size_t PICTURE_LIMIT = 16 * 1024 * 1024;  // a picture file

enum class FileRead { Read, Missing, TooLarge, Failed };

struct BoundedRead {
    FileRead result = FileRead::Missing;
    std::string bytes;
    explicit operator bool() const { return result == FileRead::Read; }
};

// The whole of a regular file of at most `limit` bytes. A file that grows past the bound while it
// is read is refused all the same.
BoundedRead readBoundedFile(const std::filesystem::path& file, std::size_t limit);

// Whether a regular file is there and no larger than `limit`, without reading it.
FileRead checkBoundedFile(const std::filesystem::path& file, std::size_t limit);

} // namespace engine
