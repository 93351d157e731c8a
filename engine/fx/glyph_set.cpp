#include "engine/fx/glyph_set.h"

#include "engine/platform/bounded_file.h"
#include "engine/platform/folders.h"

#include <nlohmann/json.hpp>
#include <utf8proc.h>

#include <algorithm>
#include <filesystem>

namespace engine::fx {
namespace {

std::map<std::string, GlyphSet>& registry() {
    static std::map<std::string, GlyphSet> sets;
    return sets;
}

// The length of the UTF-8 sequence starting at `i` and its code point, or 0 when none starts
// there.
int utf8Sequence(const std::string& text, size_t i, char32_t& code) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    // The high bits of the lead byte give the length; a continuation byte or an invalid lead gives
    // 0.
    int length = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xE  ? 3
                 : (lead >> 3) == 0x1E ? 4
                                       : 0;
    // The length check also keeps the loop below from reading past the end of the text.
    if (length == 0 || i + length > text.size()) return 0;
    // The mask strips the length bits: for C3 A9 the lead leaves 3, and (3 << 6) | 0x29 gives E9.
    code = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms are not valid sequences.
    static const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF) return 0;
    return length;
}

bool readNumber(const nlohmann::json& object, const char* key, double& value) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return false;
    value = it->get<double>();
    return true;
}

} // namespace

std::vector<char32_t> decodeText(const std::string& text) {
    std::vector<char32_t> codes;
    for (size_t i = 0; i < text.size();) {
        char32_t code = 0;
        int length = utf8Sequence(text, i, code);
        if (length == 0) {
            codes.push_back(static_cast<unsigned char>(text[i]));
            // Only one byte is skipped, so a valid sequence right after a stray byte is still
            // recognised.
            i += 1;
        } else {
            codes.push_back(code);
            i += length;
        }
    }
    return codes;
}

bool registerGlyphSet(const std::string& name, const GlyphSetDescription& description,
                      std::string& error) {
    std::filesystem::path dataFile(description.dataFile);
    std::filesystem::path file =
        dataFile.is_absolute() ? dataFile : folderPath(Folder::Resource) / dataFile;
    auto in = readBoundedFile(file, DOCUMENT_LIMIT);
    if (!in) {
        error = "cannot read glyph data " + file.string();
        return false;
    }
    auto data = nlohmann::json::parse(in.bytes, nullptr, false);
    if (data.is_discarded() || !data.is_object() || data.value("version", 0) != 1 ||
        !data.contains("glyphs") || !data["glyphs"].is_array() || !data.contains("image") ||
        !data["image"].is_string()) {
        error = "not a glyph-data file of version 1: " + file.string();
        return false;
    }
    auto order = decodeText(description.charOrder);
    const auto& glyphs = data["glyphs"];
    if (glyphs.size() != order.size()) {
        error = "glyph data has " + std::to_string(glyphs.size()) + " glyphs, the order " +
                std::to_string(order.size());
        return false;
    }
    GlyphSet set;
    set.image = (dataFile.parent_path() / data["image"].get<std::string>()).string();
    set.blankWidth = description.blankWidth;
    set.charYOffsets = description.charYOffsets;
    if (!readNumber(data, "lineHeight", set.lineHeight)) {
        error = "glyph data without a line height";
        return false;
    }
    // Without the capitals' band the whole line counts.
    double baseline = 0;
    if (readNumber(data, "baseline", baseline) && readNumber(data, "capHeight", set.capHeight)) {
        set.capTop = baseline - set.capHeight;
    } else {
        set.capTop = 0;
        set.capHeight = set.lineHeight;
    }
    for (size_t i = 0; i < order.size(); ++i) {
        const auto& entry = glyphs[i];
        Glyph g;
        g.code = order[i];
        double code = 0;
        if (!entry.is_object() || !readNumber(entry, "code", code) ||
            !readNumber(entry, "x", g.x) || !readNumber(entry, "y", g.y) ||
            !readNumber(entry, "width", g.width) || !readNumber(entry, "height", g.height) ||
            !readNumber(entry, "xOffset", g.xOffset) || !readNumber(entry, "yOffset", g.yOffset) ||
            !readNumber(entry, "advance", g.advance)) {
            error = "glyph " + std::to_string(i + 1) + " is incomplete";
            return false;
        }
        // A data file drawn for another order would put wrong letters on screen.
        if (code < 0 || code > 0x10FFFF || static_cast<char32_t>(code) != order[i]) {
            error = "glyph " + std::to_string(i + 1) + " is not the character of the order";
            return false;
        }
        set.glyphs[g.code] = g;
    }
    registry()[name] = std::move(set);
    return true;
}

// The pointer stays valid while other names are registered, because map elements do not move.
const GlyphSet* findGlyphSet(const std::string& name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : &it->second;
}

char32_t drawnAs(const GlyphSet& set, char32_t letter) {
    if (set.glyphs.contains(letter)) return letter;
    utf8proc_int32_t parts[8];
    int last = 0;
    const auto count =
        utf8proc_decompose_char(static_cast<utf8proc_int32_t>(letter), parts, 8,
                                utf8proc_option_t(UTF8PROC_DECOMPOSE | UTF8PROC_STRIPMARK), &last);
    if (count < 1 || count > 8) return letter;
    const auto base = static_cast<char32_t>(parts[0]);
    if (set.glyphs.contains(base)) return base;
    const auto capital = static_cast<char32_t>(utf8proc_toupper(parts[0]));
    return set.glyphs.contains(capital) ? capital : letter;
}

bool drawsWhole(const std::string& font, const std::string& text) {
    const GlyphSet* set = findGlyphSet(font);
    if (!set) return false;
    auto letters = decodeText(text);
    return std::all_of(letters.begin(), letters.end(),
                       [set](char32_t c) { return c == U' ' || set->glyphs.contains(c); });
}

LineLayout layoutLine(const GlyphSet& set, const std::string& text, double spacing) {
    LineLayout line;
    double pen = 0;
    bool advanced = false;
    for (char32_t letter : decodeText(text)) {
        const char32_t c = drawnAs(set, letter);
        if (auto it = set.glyphs.find(c); it != set.glyphs.end()) {
            const Glyph& g = it->second;
            if (g.width > 0 && g.height > 0) {
                auto extra = set.charYOffsets.find(c);
                double shift = extra == set.charYOffsets.end() ? 0 : extra->second;
                line.letters.push_back({&g, pen + g.xOffset, g.yOffset + shift});
            }
            pen += g.advance + spacing;
            advanced = true;
        } else if (c == U' ') {
            pen += set.blankWidth + spacing;
            advanced = true;
        }
    }
    line.width = advanced ? pen - spacing : 0;
    return line;
}

} // namespace engine::fx
