// The generated pictures: every file the game opens exists, decodes as its format says and has
// the size it was drawn at; and the country table that the flags and the game share is well formed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Size {
    int width = 0;
    int height = 0;
    // Compares width and height member by member.
    bool operator==(const Size&) const = default;
};

// A file that cannot be opened yields no bytes, not an error; the length checks of the two
// decoders turn that into "no picture".
std::vector<unsigned char> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int bigEndian16(const std::vector<unsigned char>& d, size_t at) {
    // Each byte is widened to int before the shift, so nothing is lost: 0x07 and 0x80 give 7 x 256
    // + 128 = 1920. The caller must make sure that both bytes exist.
    return d[at] << 8 | d[at + 1];
}

// Width and height from a PNG's IHDR chunk, or nothing when the file is no PNG.
std::optional<Size> pngSize(const fs::path& path) {
    const auto d = readFile(path);
    static const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The 24 bytes are the signature (8), the chunk's length (4), its type (4), the width (4) and
    // the height (4). The length is tested first, so the comparisons after it never read past the
    // end.
    if (d.size() < 24 || !std::equal(std::begin(signature), std::end(signature), d.begin()) ||
        std::string(d.begin() + 12, d.begin() + 16) != "IHDR") {
        return std::nullopt;
    }
    // Both numbers are 32 bits wide, at offsets 16 and 20. Reading just their lower halves, at 18
    // and 22, is exact up to 65535, far above the 1920 that is the largest side expected here.
    return Size{bigEndian16(d, 18), bigEndian16(d, 22)};
}

// Width and height from a JPEG's start-of-frame segment, or nothing when there is none.
std::optional<Size> jpegSize(const fs::path& path) {
    const auto d = readFile(path);
    // A JPEG begins with the start-of-image marker, ff d8, which has no length field, so the walk
    // over the segments starts right behind it at offset 2.
    if (d.size() < 4 || d[0] != 0xff || d[1] != 0xd8) {
        return std::nullopt;
    }
    // The furthest byte read in a pass is at offset 8 of the segment, so the condition keeps each
    // read inside the file. A file cut short ends the loop and gives no size.
    for (size_t at = 2; at + 9 < d.size();) {
        if (d[at] != 0xff) {
            return std::nullopt;
        }
        const int marker = d[at + 1];
        // The range c0 to cf holds the start-of-frame markers except for three: c4 carries Huffman
        // tables, c8 is reserved and cc sets up arithmetic coding. Taking one of those for a frame
        // would read a size out of unrelated data.
        const bool startOfFrame =
            marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (startOfFrame) {
            // Behind the marker come two bytes of length and one of precision, then the height at
            // 5 and the width at 7; the height comes first, the reverse of a PNG.
            return Size{bigEndian16(d, at + 7), bigEndian16(d, at + 5)};
        }
        // The stored length counts its own two bytes but not the marker's, hence the added 2: a
        // segment of length 16 at offset 2 puts the next marker at 20.
        at += 2 + bigEndian16(d, at + 2);
    }
    return std::nullopt;
}

std::optional<Size> imageSize(const fs::path& path) {
    // The name decides which decoder runs, so a PNG saved under a .jpg name fails as not
    // decodable.
    return path.extension() == ".jpg" ? jpegSize(path) : pngSize(path);
}

const fs::path kImages = fs::path(BRINDLE_RESOURCE_DIR) / "images";

void expectImage(const std::string& name, Size size) {
    SCOPED_TRACE(name);
    const auto found = imageSize(kImages / name);
    // The assertion leaves only this helper, so one bad file does not stop the rest of the list;
    // the trace adds its name to each failure.
    ASSERT_TRUE(found.has_value()) << "missing or not decodable";
    EXPECT_EQ(found->width, size.width);
    EXPECT_EQ(found->height, size.height);
}

TEST(GeneratedImages, EveryCardFaceAndBackHasTheCardsShape) {
    const Size card{248, 345};
    // 32 / 23, the card's height over its width in the table layout.
    EXPECT_NEAR(double(card.height) / card.width, 32.0 / 23.0, 0.01);
    // Four suits of thirteen values, 2 to 14, make the 52 faces.
    for (int suit = 1; suit <= 4; ++suit) {
        for (int value = 2; value <= 14; ++value) {
            expectImage("cards/c" + std::to_string(suit) + "_" + std::to_string(value) + ".png",
                        card);
        }
    }
    for (int bg = 1; bg <= 6; ++bg) {
        expectImage("cards/back" + std::to_string(bg) + ".png", card);
    }
    expectImage("cards/back01.png", card);
    expectImage("cards/shadow.png", card);
}

TEST(GeneratedImages, TablePicturesMenusAndFurnitureExist) {
    const Size screen{1920, 1080};
    const Size thumb{512, 384};
    const std::vector<std::pair<std::string, Size>> expected = {
        {"tables/backGround.jpg", screen},  {"tables/mainMenu.png", screen},
        {"tables/menu.jpg", screen},        {"tables/menu2.png", screen},
        {"tables/casino.jpg", screen},      {"tables/saloon.jpg", screen},
        {"tables/space.jpg", screen},       {"tables/underwater.jpg", screen},
        {"tables/casinoThumb.jpg", thumb},  {"tables/saloonThumb.jpg", thumb},
        {"tables/spaceThumb.jpg", thumb},   {"tables/underwaterThumb.jpg", thumb},
        {"tables/photoThumb.jpg", thumb},   {"tables/leaderboardTile.png", {1400, 200}},
        {"rest/myRate.jpg", screen},        {"rest/freeCell.png", {248, 345}},
        {"rest/empty.png", {248, 345}},     {"rest/homeHeart.png", {297, 394}},
        {"rest/homeClub.png", {297, 394}},  {"rest/homeDiamond.png", {297, 394}},
        {"rest/homeSpade.png", {297, 394}}, {"rest/spade.png", {256, 256}},
        {"rest/heart.png", {256, 256}},     {"rest/diamond.png", {256, 256}},
        {"rest/club.png", {256, 256}},      {"rest/suits.png", {128, 128}},
        {"rest/arrow.png", {200, 300}},     {"rest/frame.png", {296, 296}},
        {"rest/coin.png", {240, 240}},      {"rest/header.png", {1600, 200}},
        {"rest/quorrel.png", {400, 272}},
    };
    for (const auto& [name, size] : expected) {
        expectImage(name, size);
    }
    // Every suit has two particle pictures, one with a 2 after its name, which makes eight files.
    for (const char* suit : {"Spade", "Heart", "Diamond", "Club"}) {
        expectImage(std::string("rest/particle") + suit + ".png", {256, 256});
        expectImage(std::string("rest/particle") + suit + "2.png", {256, 256});
    }
}

TEST(GeneratedImages, ButtonsAndIconsAreDrawnAtTwiceTheirScreenSize) {
    // These are the sizes in screen units; the loop below doubles them, so the 380 x 130 quick
    // game button must be a file of 760 x 260. A new button belongs here with its size on the
    // screen, not that of its file.
    const std::vector<std::pair<std::string, Size>> onScreen = {
        {"buttons/quickGame.png", {380, 130}},
        {"buttons/challenge.png", {440, 130}},
        {"buttons/backgrounds.png", {270, 100}},
        {"buttons/choose.png", {400, 90}},
        {"buttons/chooseScore.png", {400, 110}},
        {"buttons/chooseChallenge.png", {400, 110}},
        {"buttons/btn.png", {600, 400}},
        {"buttons/btnVer.png", {380, 520}},
        {"buttons/button1.png", {250, 75}},
        {"buttons/mainMenu.png", {240, 80}},
        {"buttons/playAgain.png", {240, 80}},
        {"buttons/fbInvite.png", {262, 84}},
        {"buttons/roundBoth.png", {300, 100}},
        {"buttons/backButton.png", {100, 100}},
        {"buttons/button.png", {300, 100}},
        {"buttons/fullRound.png", {400, 100}},
        {"buttons/halfRound.png", {400, 100}},
        {"buttons/menuButton.png", {90, 90}},
        {"buttons/shop.png", {300, 100}},
        {"icons/settings.png", {90, 90}},
        {"icons/info.png", {90, 90}},
        {"icons/share.png", {90, 90}},
        {"icons/achievements.png", {90, 90}},
        {"icons/moreFreeGames.png", {90, 90}},
        {"icons/rate.png", {90, 90}},
        {"icons/removeAds.png", {90, 90}},
        {"icons/info2.png", {100, 100}},
        {"icons/eye.png", {88, 88}},
        {"icons/chosen.png", {70, 70}},
        {"icons/yes.png", {64, 64}},
        {"icons/no.png", {64, 64}},
        {"icons/facebook.png", {220, 220}},
        {"icons/twitter.png", {220, 220}},
        {"icons/email.png", {220, 220}},
        {"icons/sms.png", {220, 220}},
        {"icons/facebook2.png", {240, 240}},
        {"icons/custom.png", {240, 240}},
        {"icons/m1.png", {53, 73}},
        {"icons/m2.png", {53, 73}},
        {"icons/m3.png", {53, 73}},
        {"icons/achieved.png", {80, 80}},
        {"icons/lock.png", {40, 60}},
        {"icons/unknown.png", {122, 122}},
    };
    for (const auto& [name, size] : onScreen) {
        expectImage(name, {size.width * 2, size.height * 2});
    }
    // The application's icon has no size on the game's screen, so its real size is checked without
    // doubling.
    expectImage("icons/appIcon.png", {512, 512});
}

struct Country {
    int id;
    std::string name;
    std::string iso2;
};

std::vector<Country> readCountries() {
    // The table is found from this source file's own path, not through the resource directory that
    // the pictures use.
    std::ifstream in(fs::path(__FILE__).parent_path() / "../../resources/countries.tsv");
    std::vector<Country> rows;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        Country row;
        std::string id;
        std::getline(fields, id, '\t');
        std::getline(fields, row.name, '\t');
        // The last field runs to the end of the line, without a tab behind it.
        std::getline(fields, row.iso2);
        // A line that does not begin with a number, an empty one included, throws here and so
        // fails the test that is reading the table.
        row.id = std::stoi(id);
        rows.push_back(row);
    }
    return rows;
}

TEST(CountryTable, HasUnknownFirstThenCountriesInOrderWithFixedServerNumbers) {
    const auto rows = readCountries();
    // "Unknown" and 196 countries. This has to be an assertion that stops the test, because the
    // lines below index the rows directly.
    ASSERT_EQ(rows.size(), 197u);
    EXPECT_EQ(rows[0].id, 197);
    EXPECT_EQ(rows[0].name, "Unknown");
    // The first row is left out of the order check, since "Unknown" would not sort before the
    // country names.
    EXPECT_TRUE(std::is_sorted(rows.begin() + 1, rows.end(),
                               [](const Country& a, const Country& b) { return a.name < b.name; }));
    std::set<int> ids;
    std::set<std::string> codes;
    for (const auto& row : rows) {
        ids.insert(row.id);
        codes.insert(row.iso2);
    }
    // 197 different numbers with 1 as the smallest and 197 as the largest leave no gap: each
    // number in the range is used exactly once.
    EXPECT_EQ(ids.size(), 197u);
    EXPECT_EQ(*ids.begin(), 1);
    EXPECT_EQ(*ids.rbegin(), 197);
    EXPECT_EQ(codes.size(), 197u);
    // The numbers are pinned because they do not follow the alphabet: Albania is 1 while
    // Afghanistan, which comes before it, is 128. Renumbering the rows by position would therefore
    // break these checks.
    const std::vector<std::pair<std::string, int>> fixed = {
        {"Afghanistan", 128}, {"Albania", 1},     {"Algeria", 79}, {"American Samoa", 150},
        {"Andorra", 2},       {"Angola", 80},     {"Anguilla", 3}, {"Antigua and Barbuda", 4},
        {"Argentina", 67},    {"Armenia", 129},   {"Aruba", 68},   {"Australia", 158},
        {"Austria", 5},       {"Azerbaijan", 130}};
    for (size_t i = 0; i < fixed.size(); ++i) {
        // One is added to skip the "Unknown" row, so the first pair is compared with the row at
        // index 1.
        EXPECT_EQ(rows[i + 1].name, fixed[i].first);
        EXPECT_EQ(rows[i + 1].id, fixed[i].second) << fixed[i].first;
    }
    EXPECT_EQ(rows.back().name, "Zimbabwe");
    EXPECT_EQ(rows.back().id, 127);
}

TEST(CountryTable, EveryCountryHasAFlagAndTheFlagLicenceShipsBesideThem) {
    for (const auto& row : readCountries()) {
        // Flags are named by the country's number and not by its code, and the "Unknown" row needs
        // a picture too, flags/197.jpg.
        expectImage("flags/" + std::to_string(row.id) + ".jpg", {224, 140});
    }
    EXPECT_TRUE(fs::exists(kImages / "flags" / "LICENSE-flag-icons.txt"));
}

} // namespace
