#pragma once
// What the game and its server agree on about player names.

#include <cstddef>
#include <string_view>

namespace protocol {

// A new account made in the game has a name of at most this many characters (the screens have
// room for that many); names already stored and Facebook names are taken as they are.
constexpr std::size_t MAX_NEW_NAME_CHARACTERS = 30;

// The characters of a UTF-8 name (bytes that start a character).
constexpr std::size_t nameCharacters(std::string_view name) {
    std::size_t count = 0;
    for (char c : name)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

} // namespace protocol
