#pragma once
// A headless runtime on the virtual clock with fresh folders, the shared records built for its
// screen, and small glyph sets drawn by the test itself: "FONT2" through the game's own
// registration, so what runs is what the game registers.

#include "app/globals.h"
#include "app/screen_kit.h"
#include "app/screen_kit_setup.h"
#include "engine/fx/glyph_set.h"
#include "engine/fx/particles.h"
#include "engine/platform/console.h"
#include "engine/platform/folders.h"
#include "engine/runtime.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// The glyph cells of a test set: cell i is `width` x `height` pixels at (i * (width + 2), 0),
// drawn at (pen - 1, 2) with an advance of width - 2; the full stop is a short cell lower down.
struct TestGlyphs {
    static constexpr int width = 20, height = 30;
    static int x(int index) { return index * (width + 2); }
};

// Draws a glyph image of one coloured cell per character and writes its glyph data.
inline void writeTestGlyphSet(const fs::path& folder, const std::string& name,
                              const std::string& order) {
    fs::create_directories(folder);
    auto codes = engine::fx::decodeText(order);
    int w = TestGlyphs::x(static_cast<int>(codes.size()));
    SDL_Surface* image =
        SDL_CreateRGBSurfaceWithFormat(0, w, TestGlyphs::height, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(image, nullptr);
    SDL_FillRect(image, nullptr, SDL_MapRGBA(image->format, 0, 0, 0, 0));
    nlohmann::json glyphs = nlohmann::json::array();
    for (size_t i = 0; i < codes.size(); ++i) {
        int x = TestGlyphs::x(static_cast<int>(i));
        bool stop = codes[i] == U'.';
        int h = stop ? 8 : TestGlyphs::height;
        SDL_Rect cell{x, 0, TestGlyphs::width, h};
        Uint8 shade = static_cast<Uint8>(80 + (i * 37) % 170);
        SDL_FillRect(image, &cell, SDL_MapRGBA(image->format, 230, shade, 60, 255));
        glyphs.push_back({{"code", codes[i]},
                          {"x", x},
                          {"y", 0},
                          {"width", TestGlyphs::width},
                          {"height", h},
                          {"xOffset", -1},
                          {"yOffset", stop ? 24 : 2},
                          {"advance", TestGlyphs::width - 2}});
    }
    ASSERT_EQ(IMG_SavePNG(image, (folder / (name + ".png")).c_str()), 0);
    SDL_FreeSurface(image);
    nlohmann::json data = {
        {"format", "brindle-glyphs"}, {"version", 1},    {"image", name + ".png"},
        {"lineHeight", 40},           {"baseline", 32},  {"capHeight", 28},
        {"blankWidth", 20},           {"glyphs", glyphs}};
    std::ofstream(folder / (name + ".json")) << data.dump(1);
}

inline const std::string CAPTION_ORDER =
    "0123456789A\u00c4BCDEFGHIJKLMNO\u00d6PQRSTU\u00dcVWXYZ'*@():,$.!-%+?;#/_";

class KitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kit-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        resources = root / "resources";
        fs::create_directories(root / "documents");
        fs::create_directories(root / "temporary");
        engine::setFolder(engine::Folder::Documents, root / "documents");
        engine::setFolder(engine::Folder::Temporary, root / "temporary");
        engine::setFolder(engine::Folder::Resource, resources);
        engine::setConsoleSink([this](const std::string& line) { console.push_back(line); });
        writeTestGlyphSet(resources / "fonts", "SmokyGlass_Big_Copper", CAPTION_ORDER);
        std::string error;
        engine::RuntimeOptions options;
        options.headless = true;
        options.pixelWidth = 960;
        options.pixelHeight = 640;
        ASSERT_TRUE(engine::runtime().start(options, error)) << error;
        buildGlobals(engine::runtime().content());
        registerBitmapFont();
    }

    void TearDown() override {
        engine::fx::cleanUpAll();
        engine::setConsoleSink({});
        fs::remove_all(root);
    }

    static void advance(engine::Millis ms) { engine::runtime().advance(ms); }
    static engine::Group& top() { return *engine::runtime().stage().top(); }

    fs::path root, resources;
    std::vector<std::string> console;
};
