#pragma once
// The few UTF-8 facts the text fields and the screens need: where characters start, how many
// there are, whether typed bytes are well formed, and the start of a text cut by characters.

#include <cstddef>
#include <string>

namespace engine::ui {

// Bytes of the last character of `text` (0 when it is empty).
size_t lastCharacterLength(const std::string& text);
size_t characterCount(const std::string& text);
bool validUtf8(const std::string& text);
// At most the first `count` characters of `text`, never part of one.
std::string firstCharacters(const std::string& text, size_t count);

} // namespace engine::ui
