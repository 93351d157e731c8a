#include "engine/backend/font_fallback.h"

#include <fontconfig/fontconfig.h>
#include <utf8proc.h>

#include <map>

namespace engine {
namespace {

std::optional<FaceFile> searchFace(const std::vector<char32_t>& letters) {
    static FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return std::nullopt;
    FcCharSet* wanted = FcCharSetCreate();
    for (char32_t c : letters)
        FcCharSetAddChar(wanted, c);
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* candidates = FcFontSort(config, pattern, FcFalse, nullptr, &result);
    std::optional<FaceFile> found;
    for (int i = 0; candidates && i < candidates->nfont && !found; ++i) {
        FcPattern* font = candidates->fonts[i];
        FcCharSet* has = nullptr;
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &has) != FcResultMatch ||
            !FcCharSetIsSubset(wanted, has) ||
            FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
            continue;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        found = FaceFile{reinterpret_cast<const char*>(file), index};
    }
    if (candidates) FcFontSetDestroy(candidates);
    FcPatternDestroy(pattern);
    FcCharSetDestroy(wanted);
    return found;
}

} // namespace

std::optional<FaceFile> fallbackFace(const std::vector<char32_t>& letters) {
    static std::map<std::vector<char32_t>, std::optional<FaceFile>> answers;
    auto it = answers.find(letters);
    if (it == answers.end()) it = answers.emplace(letters, searchFace(letters)).first;
    return it->second;
}

std::vector<char32_t> codePoints(const std::string& text) {
    std::vector<char32_t> codes;
    auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(text.size());
    while (left > 0) {
        utf8proc_int32_t code = 0;
        utf8proc_ssize_t length = utf8proc_iterate(bytes, left, &code);
        if (length <= 0)
            length = 1; // a malformed byte
        else
            codes.push_back(static_cast<char32_t>(code));
        bytes += length;
        left -= length;
    }
    return codes;
}

} // namespace engine
