#pragma once
// The few UTF-8 facts the text fields need: where characters start, how many there are, and
// whether typed bytes are well formed.

#include <cstddef>
#include <string>

namespace engine::ui {

// Bytes of the last character of `text` (0 when it is empty).
size_t lastCharacterLength(const std::string& text);
size_t characterCount(const std::string& text);
bool validUtf8(const std::string& text);
// The first `count` characters of `text` (all of it when it has fewer).
std::string firstCharacters(const std::string& text, size_t count);
// Where the character before byte `end` starts (0 at the start).
size_t previousCharacterStart(const std::string& text, size_t end);
// Where the character that starts at byte `start` ends (the text's size at the end).
size_t nextCharacterStart(const std::string& text, size_t start);

} // namespace engine::ui
