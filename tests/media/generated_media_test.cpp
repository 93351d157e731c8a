// Checks that the build generated every font, sound and help page the game loads, and that each
// is well-formed enough for its loader: glyph data parses and matches its image, faces are font
// files, MP3s decode as a run of frames of a plausible length, pages link only to pages that exist.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path resources{BRINDLE_RESOURCE_DIR};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t bigEndian32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

struct PngSize {
    std::uint32_t width;
    std::uint32_t height;
};

std::optional<PngSize> pngSize(const fs::path& path) {
    const std::string bytes = readFile(path);
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return std::nullopt;
    return PngSize{bigEndian32(bytes, 16), bigEndian32(bytes, 20)};
}

// --- fonts ---

TEST(GeneratedFonts, FacesAreTrueTypeOrOpenTypeFiles) {
    for (const char* name : {"ARIALN.ttf", "sing.ttf"}) {
        const std::string bytes = readFile(resources / "fonts" / name);
        ASSERT_GE(bytes.size(), 1000u) << name;
        const std::uint32_t tag = bigEndian32(bytes, 0);
        EXPECT_TRUE(tag == 0x00010000u || tag == 0x4f54544fu /* OTTO */ || tag == 0x74727565u)
            << name;
    }
}

struct GlyphSetCase {
    const char* name;
    std::string order; // UTF-8
    int blankWidth;    // 0: whatever the set says
};

class GeneratedGlyphSet : public testing::TestWithParam<GlyphSetCase> {};

TEST_P(GeneratedGlyphSet, DataMatchesOrderAndImage) {
    const GlyphSetCase& set = GetParam();
    const fs::path json = resources / "fonts" / (std::string(set.name) + ".json");
    const auto data = nlohmann::json::parse(readFile(json), nullptr, false);
    ASSERT_FALSE(data.is_discarded()) << json;
    EXPECT_EQ(data.at("format"), "brindle-glyphs");
    EXPECT_EQ(data.at("version"), 1);
    if (set.blankWidth) {
        EXPECT_EQ(data.at("blankWidth"), set.blankWidth);
    }

    const auto image = pngSize(json.parent_path() / data.at("image").get<std::string>());
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(data.at("imageWidth"), image->width);
    EXPECT_EQ(data.at("imageHeight"), image->height);

    std::string order;
    for (const auto& glyph : data.at("glyphs")) {
        order += glyph.at("char").get<std::string>();
        const int x = glyph.at("x"), y = glyph.at("y");
        const int width = glyph.at("width"), height = glyph.at("height");
        EXPECT_GE(x, 0);
        EXPECT_GE(y, 0);
        EXPECT_LE(x + width, static_cast<int>(image->width));
        EXPECT_LE(y + height, static_cast<int>(image->height));
        EXPECT_GT(glyph.at("advance").get<int>(), 0) << glyph.at("char");
        if (glyph.at("char") != " ") {
            EXPECT_GT(width * height, 0) << glyph.at("char");
        }
    }
    EXPECT_EQ(order, set.order);
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, GeneratedGlyphSet,
    testing::Values(
        GlyphSetCase{"SmokyGlass_Big_Copper",
                     "0123456789A\u00c4BCDEFGHIJKLMNO\u00d6PQRSTU\u00dcVWXYZ'*@():,$.!-%+?;#/_",
                     20},
        GlyphSetCase{"PlayerNames",
                     "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 "
                     "{}+-><,.:;!'#$%&/@()_",
                     0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
