#include "engine/ui/utf8.h"

#include <algorithm>

namespace engine::ui {

namespace {

bool continues(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

size_t lastCharacterLength(const std::string& text) {
    size_t n = 1;
    while (n < text.size() && continues(text[text.size() - n]))
        ++n;
    // The count starts at 1, so this brings it down to 0 for empty text.
    return std::min(n, text.size());
}

size_t characterCount(const std::string& text) {
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return !continues(c); }));
}

bool validUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        unsigned char c = text[i];
        // The lead byte gives the length: 0xC3 means 2, 0xE2 means 3, 0xF0 means 4. A stray
        // continuation byte gives 0 and is refused.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > text.size()) return false;
        for (size_t k = 1; k < len; ++k)
            if (!continues(text[i + k])) return false;
        i += len;
    }
    return true;
}

std::string firstCharacters(const std::string& text, size_t count) {
    size_t end = 0;
    for (size_t seen = 0; end < text.size(); ++end) {
        if (!continues(text[end]) && seen++ == count) break;
    }
    return text.substr(0, end);
}

size_t previousCharacterStart(const std::string& text, size_t end) {
    if (end == 0) return 0;
    size_t start = end - 1;
    while (start > 0 && continues(text[start]))
        --start;
    return start;
}

size_t nextCharacterStart(const std::string& text, size_t start) {
    if (start >= text.size()) return text.size();
    size_t end = start + 1;
    while (end < text.size() && continues(text[end]))
        ++end;
    return end;
}

} // namespace engine::ui
