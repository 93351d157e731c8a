#pragma once
// A headless runtime on the virtual clock with the generated resources (the caption font and the
// particle pictures), the shared records built for its screen, a fixed random seed, and a view
// with a caption layer as the game screen has it.

#include "app/globals.h"
#include "app/screen_kit_setup.h"
#include "game/effects.h"
#include "storage/rows.h"

#include "engine/anim/timer.h"
#include "engine/anim/tween.h"
#include "engine/fx/bitmap_text.h"
#include "engine/fx/particles.h"
#include "engine/platform/console.h"
#include "engine/platform/folders.h"
#include "engine/platform/random.h"
#include "engine/runtime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;

class EffectsTest : public ::testing::Test {
  protected:
    void SetUp() override { start(960, 640); }

    void start(int width, int height) {
        resources = BRINDLE_RESOURCE_DIR;
        if (!fs::exists(resources / "fonts" / "SmokyGlass_Big_Copper.json"))
            GTEST_SKIP() << "the generated resources are not built";
        engine::setFolder(engine::Folder::Resource, resources);
        engine::setConsoleSink([](const std::string&) {});
        engine::RuntimeOptions options;
        options.headless = true;
        options.pixelWidth = width;
        options.pixelHeight = height;
        std::string error;
        ASSERT_TRUE(engine::runtime().start(options, error)) << error;
        buildGlobals(engine::runtime().content());
        registerBitmapFont();
        engine::seedRandom(11);
        shopSettings[SHOP_AD_FREE].value = 0;
        view = engine::runtime().stage().scenes()->add<engine::Group>();
        captions = view->add<engine::Group>();
        setCaptionLayer(captions);
    }

    void TearDown() override {
        removeCaptions();
        particleCleanUp();
        snow.cleanUp();
        if (view) view->removeSelf();
        setCaptionLayer(nullptr);
        engine::fx::cleanUpAll();
        engine::setConsoleSink({});
    }

    static void advance(engine::Millis ms) { engine::runtime().advance(ms); }

    // The newest caption of the caption layer.
    std::shared_ptr<engine::fx::BitmapText> lastCaption() const {
        if (captions->numChildren() == 0) return nullptr;
        return std::dynamic_pointer_cast<engine::fx::BitmapText>(
            captions->child(captions->numChildren() - 1));
    }

    fs::path resources;
    std::shared_ptr<engine::Group> view, captions;
    Snow snow;
};
