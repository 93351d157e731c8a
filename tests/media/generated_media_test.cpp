// Checks that the build generated every font, sound and help page the game loads, and that each
// is well-formed enough for its loader: glyph data parses and matches its image, faces are font
// files, MP3s decode as a run of frames of a plausible length, pages link only to pages that exist.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path resources{BRINDLE_RESOURCE_DIR};

// A file that cannot be opened reads as an empty string, so callers detect a missing file by its
// size or by the parse that fails on it.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The caller must make sure that four bytes exist from `at` on. The cast matters where char is
// signed: bytes 00 00 02 80 give 640, but a sign-extended 80 would set all the upper bits.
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

// Reads only the start of the file: the 8-byte signature, then the IHDR chunk, whose name is at
// offset 12 and whose width and height follow at 16 and 20. Hence the minimum of 24 bytes. Pixel
// data and checksums are not looked at.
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
        // Fails for a missing file, and guarantees the four bytes that bigEndian32 reads next.
        ASSERT_GE(bytes.size(), 1000u) << name;
        const std::uint32_t tag = bigEndian32(bytes, 0);
        EXPECT_TRUE(tag == 0x00010000u || tag == 0x4f54544fu /* OTTO */ || tag == 0x74727565u)
            << name;
    }
}

struct GlyphSetCase {
    const char* name;
    // The characters of all glyphs, in the order the JSON must list them.
    std::string order; // UTF-8
    int blankWidth;    // 0: whatever the set says
};

// GoogleTest finds this by the argument's type and prints the name in its messages instead of the
// raw bytes of the struct.
void PrintTo(const GlyphSetCase& set, std::ostream* out) {
    *out << set.name;
}

class GeneratedGlyphSet : public testing::TestWithParam<GlyphSetCase> {};

TEST_P(GeneratedGlyphSet, DataMatchesOrderAndImage) {
    const GlyphSetCase& set = GetParam();
    const fs::path json = resources / "fonts" / (std::string(set.name) + ".json");
    // With exceptions switched off, a missing or malformed file gives a discarded value, and the
    // assertion below can name the path.
    const auto data = nlohmann::json::parse(readFile(json), nullptr, false);
    ASSERT_FALSE(data.is_discarded()) << json;
    EXPECT_EQ(data.at("format"), "brindle-glyphs");
    EXPECT_EQ(data.at("version"), 1);
    if (set.blankWidth) {
        EXPECT_EQ(data.at("blankWidth"), set.blankWidth);
    }

    // The image name is taken relative to the folder of the JSON. The size comes from the PNG
    // itself, so data left over from an image of another size is noticed.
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
        // The right and bottom edges are exclusive, so a glyph may end exactly at the image
        // border: x 90 with width 10 fits an image 100 wide.
        EXPECT_LE(x + width, static_cast<int>(image->width));
        EXPECT_LE(y + height, static_cast<int>(image->height));
        // A space needs an advance too, or the next letter would land on top of it; only its box
        // may be empty.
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
    [](const auto& param) { return std::string(param.param.name); });

// --- audio ---

// Length in seconds of an MPEG audio Layer III stream, by walking its frames; nullopt when the
// bytes are not such a stream from start to end.
std::optional<double> mp3Seconds(const std::string& bytes) {
    std::size_t at = 0;
    if (bytes.compare(0, 3, "ID3") == 0 && bytes.size() >= 10) {
        const auto size = [&](std::size_t i) {
            return static_cast<unsigned char>(bytes[i]) & 0x7f;
        };
        // The tag size is stored as four bytes of seven bits each and leaves out the 10-byte
        // header. Size bytes 00 00 02 01 mean 2 * 128 + 1 = 257, so the first frame starts at 267.
        at = 10 + (size(6) << 21 | size(7) << 14 | size(8) << 7 | size(9));
    }
    static constexpr int mpeg1Kbps[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                          112, 128, 160, 192, 224, 256, 320, 0};
    static constexpr int mpeg2Kbps[16] = {0,  8,  16, 24,  32,  40,  48,  56,
                                          64, 80, 96, 112, 128, 144, 160, 0};
    static constexpr int mpeg1Rates[3] = {44100, 48000, 32000};
    double seconds = 0;
    int frames = 0;
    while (at + 4 <= bytes.size()) {
        // A closing tag of exactly 128 bytes may end the file; it is not a frame and adds no time.
        if (bytes.compare(at, 3, "TAG") == 0 && bytes.size() - at == 128) break;
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
        // Eleven set bits mark the start of a frame, and the two layer bits must say Layer III.
        // There is no search for the next frame: stray bytes between frames make the whole stream
        // invalid.
        if (byte(0) != 0xff || (byte(1) & 0xe0) != 0xe0 || ((byte(1) >> 1) & 3) != 1)
            return std::nullopt;
        const int version = (byte(1) >> 3) & 3; // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
        const int bitrateIndex = byte(2) >> 4, rateIndex = (byte(2) >> 2) & 3;
        // Refuses reserved values and the bitrates that the tables hold as 0. Without this, a rate
        // index of 3 would read past the table, and a bitrate of 0 could give a frame of length 0
        // and an endless loop.
        if (version == 1 || rateIndex == 3 || bitrateIndex == 0 || bitrateIndex == 15)
            return std::nullopt;
        const bool mpeg1 = version == 3;
        // MPEG-2 halves the MPEG-1 rate and MPEG-2.5 quarters it: 44100 becomes 22050 or 11025.
        const int rate = mpeg1Rates[rateIndex] / (mpeg1 ? 1 : version == 2 ? 2 : 4);
        const int kbps = (mpeg1 ? mpeg1Kbps : mpeg2Kbps)[bitrateIndex];
        const int samples = mpeg1 ? 1152 : 576;
        // Bytes per frame, header included, plus one if the padding bit is set. Dividing last
        // keeps the precision: 128 kbps at 44100 Hz gives 144 * 128 * 1000 / 44100 = 417, or 418
        // with padding. Such a frame lasts 1152 / 44100, about 0.026 seconds.
        const std::size_t length = samples / 8 * kbps * 1000 / rate + ((byte(2) >> 1) & 1);
        at += length;
        seconds += static_cast<double>(samples) / rate;
        ++frames;
    }
    // Without a single frame there is no length to report; this covers an empty file and an
    // opening tag that claims to reach past the end.
    if (frames == 0 || (at != bytes.size() && bytes.compare(at, 3, "TAG") != 0))
        return std::nullopt;
    return seconds;
}

// Both limits are inclusive.
struct SoundCase {
    const char* file;
    double minSeconds;
    double maxSeconds;
};

void PrintTo(const SoundCase& sound, std::ostream* out) {
    *out << sound.file;
}

class GeneratedSound : public testing::TestWithParam<SoundCase> {};

TEST_P(GeneratedSound, IsMp3OfPlausibleLength) {
    const SoundCase& sound = GetParam();
    const auto seconds = mp3Seconds(readFile(resources / "audio" / sound.file));
    // A missing file reads as empty, has no frames and so fails here.
    ASSERT_TRUE(seconds.has_value()) << sound.file << " is missing or not an MP3 stream";
    EXPECT_GE(*seconds, sound.minSeconds) << sound.file;
    EXPECT_LE(*seconds, sound.maxSeconds) << sound.file;
}

// Music loops and must be a real tune; the heartbeat and the clock tick repeat every second, so
// they must end well within it; everything else is a short effect.
INSTANTIATE_TEST_SUITE_P(
    Audio, GeneratedSound,
    testing::Values(SoundCase{"mainMusic.mp3", 30, 90}, SoundCase{"victory.mp3", 30, 90},
                    SoundCase{"heartBit.mp3", 0.3, 0.95}, SoundCase{"clock.mp3", 0.05, 0.95},
                    SoundCase{"token2.mp3", 0.03, 1.5}, SoundCase{"clickerx.mp3", 0.03, 1.5},
                    SoundCase{"click1.mp3", 0.03, 1.5}, SoundCase{"click2.mp3", 0.03, 1.5},
                    SoundCase{"camera.mp3", 0.05, 1.5}, SoundCase{"cardtap.mp3", 0.03, 1.5},
                    SoundCase{"home.mp3", 0.3, 2.5}, SoundCase{"select1.mp3", 0.03, 1.5},
                    SoundCase{"theme/snd_button.mp3", 0.03, 1.5}),
    [](const auto& param) {
        // Test names allow neither dots nor slashes: "theme/snd_button.mp3" becomes
        // "theme_snd_button". Each file name needs a dot, since erase throws when find returns
        // npos.
        std::string name = param.param.file;
        name.erase(name.find('.'));
        std::replace(name.begin(), name.end(), '/', '_');
        return name;
    });

// --- help pages ---

const char* const helpPages[] = {
    "contact",    "contactNoOnline", "coins",           "me",          "social",
    "socialFull", "challengeMode",   "challengeResult", "leaderboards"};

// Values of every `name="..."` attribute in the page (the pages quote all their attributes).
std::vector<std::string> attributeValues(const std::string& html, const std::string& attribute) {
    std::vector<std::string> values;
    // The leading space keeps "src" from matching inside "data-src".
    const std::string opening = " " + attribute + "=\"";
    for (std::size_t at = html.find(opening); at != std::string::npos;
         at = html.find(opening, at)) {
        at += opening.size();
        const std::size_t close = html.find('"', at);
        // A value whose quote is never closed ends the scan, and the values found so far are
        // returned.
        if (close == std::string::npos) break;
        values.push_back(html.substr(at, close - at));
    }
    return values;
}

bool hasId(const std::string& html, const std::string& id) {
    return html.find("id=\"" + id + "\"") != std::string::npos;
}

TEST(GeneratedHelpPages, AreCompleteDocumentsWithoutScripts) {
    for (const char* page : helpPages) {
        const std::string html = readFile(resources / "html" / (std::string(page) + ".html"));
        ASSERT_FALSE(html.empty()) << page << " is missing";
        // rfind from position 0 is a prefix test, so not even a blank may come before the doctype.
        EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u) << page;
        EXPECT_NE(html.find("<title>"), std::string::npos) << page;
        EXPECT_NE(html.find("</html>"), std::string::npos) << page;
        EXPECT_EQ(html.find("<script"), std::string::npos) << page;
    }
}

// A link inside the web view must land on a page and an anchor that exist.
TEST(GeneratedHelpPages, LinksReachExistingPagesAndAnchors) {
    for (const char* page : helpPages) {
        const std::string html = readFile(resources / "html" / (std::string(page) + ".html"));
        for (const std::string& link : attributeValues(html, "href")) {
            const std::size_t hash = link.find('#');
            const std::string file = link.substr(0, hash);
            // A link such as "#top" has no file part and is looked up in the page itself;
            // "me.html#top" loads me.html first. Each href is read as a file in the html folder,
            // so a web address would fail as a missing page.
            const std::string target = file.empty() ? html : readFile(resources / "html" / file);
            ASSERT_FALSE(target.empty()) << page << " links to a missing page: " << link;
            if (hash != std::string::npos) {
                EXPECT_TRUE(hasId(target, link.substr(hash + 1)))
                    << page << " links to a missing anchor: " << link;
            }
        }
    }
}

TEST(GeneratedHelpPages, PicturesExist) {
    // A build without images skips the test instead of failing it.
    if (!fs::is_directory(resources / "images"))
        GTEST_SKIP() << "the images are not part of this build";
    for (const char* page : helpPages) {
        const std::string html = readFile(resources / "html" / (std::string(page) + ".html"));
        for (const std::string& src : attributeValues(html, "src"))
            EXPECT_TRUE(fs::exists(resources / "html" / src)) << page << ": " << src;
    }
}

} // namespace
