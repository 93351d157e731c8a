// The software canvas keeps copies of pictures to draw them cheaply (tinted, faded, turned) and
// lets originals go: what it draws must stay what the display tree says.
#include "engine/backend/canvas.h"
#include "engine/display/display.h"
#include "engine/display/stage.h"
#include "engine/platform/folders.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iterator>
#include <random>
#include <vector>

namespace {

class CanvasTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device seed;
        picture = std::filesystem::temp_directory_path() /
                  ("brindle-canvas-" + std::to_string(seed()) + ".bmp");
        // A plain white 20x20 picture.
        SDL_Surface* white =
            SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(white, nullptr, SDL_MapRGBA(white->format, 255, 255, 255, 255));
        ASSERT_EQ(SDL_SaveBMP(white, picture.c_str()), 0);
        SDL_FreeSurface(white);
        surface = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        canvas = std::make_unique<engine::Canvas>(renderer);
        area.width = area.pixelWidth = 40;
        area.height = area.pixelHeight = 40;
        image = stage.root().add<engine::Image>(picture.string(), 20, 20);
        image->setAnchor(0, 0);
        image->x = image->y = 10;
    }
    void TearDown() override {
        canvas.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        std::error_code ec;
        std::filesystem::remove(picture, ec);
    }

    // The red channel at the middle of the picture after `frames` frames.
    int redAfter(int frames) {
        for (int i = 0; i < frames; ++i)
            canvas->draw(stage, area);
        Uint32 pixel = static_cast<Uint32*>(surface->pixels)[20 * surface->w + 20];
        Uint8 r, g, b;
        SDL_GetRGB(pixel, surface->format, &r, &g, &b);
        return r;
    }

    std::filesystem::path picture;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<engine::Canvas> canvas;
    engine::ContentArea area;
    engine::Stage stage;
    std::shared_ptr<engine::Image> image;
};

TEST_F(CanvasTest, ATintedPictureLongAtRestIsDrawnAsTheTreeSaysWhateverComesNext) {
    image->tint = {0.5, 0.5, 0.5, 1};
    EXPECT_NEAR(redAfter(100), 128, 2); // long enough for the untinted original to be let go
    image->tint = {1, 1, 1, 1};
    EXPECT_EQ(redAfter(1), 255);
    image->tint = {0.25, 0.25, 0.25, 1};
    EXPECT_NEAR(redAfter(1), 64, 2);
    image->alpha = 0.5; // faded over black
    EXPECT_NEAR(redAfter(3), 32, 2);
}

TEST_F(CanvasTest, ATurnedPictureAtRestFollowsItsMovesAndTurns) {
    image->setAnchor(0.5, 0.5);
    image->x = image->y = 20;
    image->rotation = 10;
    EXPECT_EQ(redAfter(3), 255);
    image->x = 60; // away from the middle: only black there now
    EXPECT_EQ(redAfter(1), 0);
    image->x = 20;
    image->rotation = 45;
    EXPECT_EQ(redAfter(2), 255);
    image->setScale(0.2); // turned the same, but too small to reach the sampled pixel's edge
    image->x = 27;
    EXPECT_EQ(redAfter(2), 0);
}

TEST_F(CanvasTest, AfterAResizeEveryPictureIsLoadedAtTheSizeItNowCovers) {
    // Scales on both sides of the old rule's slack (a quarter larger), up and down.
    for (double scale : {1.2, 1.8, 0.5, 1.0}) {
        area.scale = scale;
        canvas->draw(stage, area);
        int side = int(std::lround(20 * scale));
        EXPECT_EQ(canvas->loadedSize(picture.string()), (std::pair{side, side})) << scale;
    }
}

TEST_F(CanvasTest, APictureDrawnLargerThanItIsHeldIsFilteredNotStepped) {
    // A picture black on its left half, white on its right: stretched with filtering, the seam
    // turns into a ramp of greys; stepped, every pixel stays black or white.
    SDL_Surface* halves = SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(halves, nullptr, SDL_MapRGBA(halves->format, 0, 0, 0, 255));
    SDL_Rect right{10, 0, 10, 20};
    SDL_FillRect(halves, &right, SDL_MapRGBA(halves->format, 255, 255, 255, 255));
    ASSERT_EQ(SDL_SaveBMP(halves, picture.c_str()), 0);
    SDL_FreeSurface(halves);
    image->x = image->y = 0;
    canvas->draw(stage, area); // held at 20x20
    image->setScale(1.2);      // within the slack: drawn from the same copy, stretched
    canvas->draw(stage, area);
    ASSERT_EQ(canvas->loadedSize(picture.string()), (std::pair{20, 20}));
    int greys = 0;
    for (int x = 0; x < 24; ++x) {
        Uint32 pixel = static_cast<Uint32*>(surface->pixels)[12 * surface->w + x];
        Uint8 r, g, b;
        SDL_GetRGB(pixel, surface->format, &r, &g, &b);
        greys += r > 20 && r < 235;
    }
    EXPECT_GE(greys, 1);
}

// The bands are screen as much as the content is: what lies there is drawn, not cut at the
// content's edge.
TEST_F(CanvasTest, WhatReachesIntoTheLetterboxBandsIsDrawnThere) {
    // A 20x20 content area in the middle of the 40x40 screen.
    area.width = area.height = 20;
    area.offsetX = area.offsetY = 10;
    auto pixel = [&](int x, int y) {
        Uint8 r, g, b;
        SDL_GetRGB(static_cast<Uint32*>(surface->pixels)[y * surface->w + x], surface->format, &r,
                   &g, &b);
        return r;
    };
    image->x = image->y = -5; // reaches 5 pixels into the bands
    canvas->draw(stage, area);
    EXPECT_EQ(pixel(12, 12), 255);
    EXPECT_EQ(pixel(7, 7), 255);
    EXPECT_EQ(pixel(3, 3), 0) << "beyond the picture the band stays black";
    // A small veil that covers the screen is stretched over all of it, bands included.
    image->isVisible = false;
    auto veil = stage.root().add<engine::Rect>(3, 3);
    veil->fill = {1, 1, 1, 1};
    veil->coversScreen = true;
    canvas->draw(stage, area);
    for (auto [x, y] : {std::pair{0, 0}, {39, 39}, {0, 39}, {20, 20}})
        EXPECT_EQ(pixel(x, y), 255) << x << "," << y;
}

TEST_F(CanvasTest, APictureThatCouldNotBeReadIsTriedAgainNotKeptMissing) {
    auto aside = picture;
    aside += ".aside";
    std::filesystem::rename(picture, aside);
    EXPECT_NE(redAfter(1), 255); // the placeholder
    std::filesystem::rename(aside, picture);
    EXPECT_EQ(redAfter(engine::Canvas::RETRY_FRAMES + 1), 255);
}

TEST_F(CanvasTest, PicturesNoScreenShowsAreLetGoPastTheirBudget) {
    // Screens of one full-window picture each, visited in turn, on a window of a megapixel: each
    // picture is held at 4 MiB.
    SDL_Surface* window =
        SDL_CreateRGBSurfaceWithFormat(0, 1024, 1024, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* windowRenderer = SDL_CreateSoftwareRenderer(window);
    std::size_t held = 0;
    {
        engine::Canvas big(windowRenderer);
        engine::ContentArea whole;
        whole.width = whole.pixelWidth = whole.height = whole.pixelHeight = 1024;
        std::vector<std::filesystem::path> files;
        SDL_Surface* grey =
            SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int i = 0; i < 5; ++i) {
            files.push_back(picture.string() + std::to_string(i) + ".bmp");
            SDL_FillRect(grey, nullptr, SDL_MapRGBA(grey->format, 40 * i, 40, 40, 255));
            ASSERT_EQ(SDL_SaveBMP(grey, files.back().c_str()), 0);
        }
        SDL_FreeSurface(grey);
        engine::Stage screens;
        for (auto& file : files) {
            screens.root().removeAll();
            auto shown = screens.root().add<engine::Image>(file.string(), 1024, 1024);
            shown->x = shown->y = 512;
            big.draw(screens, whole);
        }
        held = big.pictureBytes();
        for (auto& file : files)
            std::filesystem::remove(file);
    }
    SDL_DestroyRenderer(windowRenderer);
    SDL_FreeSurface(window);
    EXPECT_LE(held, (4u << 20) + engine::Canvas::UNSHOWN_PICTURE_BYTES);
    EXPECT_GE(held, 4u << 20); // the picture on show stays
}

TEST_F(CanvasTest, APictureTurnedStraightIntoTheSurfaceLooksAsTheRendererTurnsIt) {
    // Turned afresh (its first frame), 26x26 pixels on black.
    image->setAnchor(0.5, 0.5);
    image->x = image->y = 20;
    image->rotation = 33;
    image->setScale(1.3);
    // Stepped, filtered, and tinted as a part of a sheet (letters are, coloured one by one),
    // faded or at full strength: the green channel, at the strength of white or of the half green
    // tint.
    struct Way {
        bool filtered, tinted;
        double alpha;
    };
    const Way ways[] = {
        {false, false, 0.6}, {true, false, 0.6}, {true, true, 0.6}, {true, true, 1}};
    for (int way = 0; way < 4; ++way) {
        bool tinted = ways[way].tinted;
        image->filtersTurns = ways[way].filtered;
        image->alpha = ways[way].alpha;
        image->tint = tinted ? engine::Color{1, 0.5, 0.25, 1} : engine::Color{};
        image->srcW = image->srcH = tinted ? 20 : 0;
        double strength = (tinted ? 0.5 : 1) * ways[way].alpha * 255;
        auto drawn = [&](bool direct) {
            SDL_Surface* target =
                SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_ARGB8888);
            SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
            {
                engine::Canvas c(r);
                if (direct) c.drawTurnedInto(target);
                c.draw(stage, area);
            }
            std::vector<int> greens;
            for (int i = 0; i < 40 * 40; ++i) {
                Uint8 red, green, blue;
                SDL_GetRGB(static_cast<Uint32*>(target->pixels)[i], target->format, &red, &green,
                           &blue);
                greens.push_back(green);
            }
            SDL_DestroyRenderer(r);
            SDL_FreeSurface(target);
            return greens;
        };
        auto byRenderer = drawn(false), composited = drawn(true);
        EXPECT_NEAR(composited[20 * 40 + 20], strength, 2) << way << ": the middle";
        // Only the edges fall apart from the renderer's, and the picture keeps its area at its
        // strength.
        int apart = 0;
        double sum = 0;
        for (std::size_t i = 0; i < byRenderer.size(); ++i) {
            apart += std::abs(byRenderer[i] - composited[i]) > strength / 2;
            sum += composited[i];
        }
        EXPECT_LE(apart, 60) << way;
        EXPECT_NEAR(sum / (26 * 26 * strength), 1.0, 0.02) << way;
    }
}

TEST_F(CanvasTest, APictureThatStopsTurningLetsItsCompositingCopyGo) {
    // A card dealt in flight turns, then lies straight on the table for good.
    canvas->drawTurnedInto(surface);
    image->setAnchor(0.5, 0.5);
    image->x = image->y = 20;
    canvas->draw(stage, area);
    std::size_t upright = canvas->pictureBytes();
    for (int frame = 0; frame < 3; ++frame) {
        image->rotation = 10 + 7 * frame;
        canvas->draw(stage, area);
    }
    EXPECT_GT(canvas->pictureBytes(), upright) << "a copy while it turns";
    image->rotation = 0;
    canvas->draw(stage, area);
    EXPECT_EQ(canvas->pictureBytes(), upright);
    // Turning again, it is drawn from a fresh copy.
    image->rotation = 45;
    EXPECT_EQ(redAfter(1), 255);
    EXPECT_GT(canvas->pictureBytes(), upright);
}

TEST_F(CanvasTest, FontsOfEverySizeHoldNoFileOpen) {
    // A text growing in a tween is drawn at dozens of sizes, each a font of its own.
    engine::setFolder(engine::Folder::Resource, BRINDLE_RESOURCE_DIR);
    auto openFiles = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                             std::filesystem::directory_iterator{});
    };
    auto before = openFiles();
    for (int size = 10; size < 110; ++size)
        ASSERT_TRUE(engine::openFont("sing.ttf", size)) << size;
    EXPECT_LE(openFiles(), before + 1);
}

} // namespace
