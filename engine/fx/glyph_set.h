#pragma once
// Bitmap glyph sets: a glyph image and its glyph-data file (JSON: the rectangle, offsets and
// advance of every character), registered under a name and laid out into lines of letters.

#include <map>
#include <string>
#include <vector>

namespace engine::fx {

struct Glyph {
    char32_t code = 0;
    double x = 0, y = 0, width = 0, height = 0; // rectangle in the glyph image, in its pixels
    double xOffset = 0, yOffset = 0;            // rectangle's top-left from the pen and line top
    double advance = 0;
};

struct GlyphSetDescription {
    // The glyph-data file, resource-relative or absolute; its image lies in the same folder.
    std::string dataFile;
    // The characters of the data's glyphs, in their order (UTF-8).
    std::string charOrder;
    // The advance of a blank that has no glyph of its own.
    double blankWidth = 0;
    // Extra downward shift of single characters (negative: upward).
    std::map<char32_t, double> charYOffsets;
};

struct GlyphSet {
    std::string image; // resource-relative, or absolute
    double lineHeight = 0;
    // The band of the capitals, from the line's top: what a text is centred on vertically.
    double capTop = 0, capHeight = 0;
    double blankWidth = 0;
    std::map<char32_t, Glyph> glyphs;
    std::map<char32_t, double> charYOffsets;
};

// One drawn character of a laid-out line: the glyph's rectangle and where its top-left corner
// goes, relative to the line's top-left corner.
struct PlacedGlyph {
    const Glyph* glyph = nullptr;
    double left = 0, top = 0;
};

struct LineLayout {
    std::vector<PlacedGlyph> letters;
    double width = 0;
};

// Reads the glyph data and registers the set under `name`, replacing one of that name. Returns
// false with `error` set when the file is unreadable or its glyphs differ from `charOrder`.
bool registerGlyphSet(const std::string& name, const GlyphSetDescription& description,
                      std::string& error);
// The registered set, or null.
const GlyphSet* findGlyphSet(const std::string& name);

// The letter the set draws for `letter`: itself, else its base form (e for é), else that form's
// capital (for a set of capitals only); itself again when the set has none of them.
char32_t drawnAs(const GlyphSet& set, char32_t letter);

// Whether the registered set `font` has a glyph of its own for every letter of `text` (blanks
// aside); false for a set that is not registered.
bool drawsWhole(const std::string& font, const std::string& text);

// Lays out one line: `spacing` is added after every character but the last; characters the set
// cannot draw, even as their base form, are left out, a blank without a glyph advances by the
// blank width.
LineLayout layoutLine(const GlyphSet& set, const std::string& text, double spacing);

// The code points of a UTF-8 text; a byte that starts no valid sequence counts as the Latin-1
// character of that value, so texts in either encoding find their glyphs.
std::vector<char32_t> decodeText(const std::string& text);

} // namespace engine::fx
