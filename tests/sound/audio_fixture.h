/*
 * Gives each sound test a headless engine on a temporary folder of its own, which serves as both
 * resources and documents. `SetUp` starts the runtime and loads the sound table before it creates
 * the sound files, because their names come from that table. Console lines gather in `console`,
 * and what the audio was asked to do is read back through `recorded` and `recordedOf`. `TearDown`
 * stops the clock timer before it closes the audio.
 */
#pragma once
// A headless runtime whose resource folder holds (empty) files for every entry of the sound
// table, the recorder fresh, the console captured and the mute setting off.

#include "app/globals.h"
#include "app/shared.h"
#include "app/sound.h"
#include "storage/rows.h"

#include "engine/audio/audio.h"
#include "engine/platform/console.h"
#include "engine/platform/folders.h"
#include "engine/runtime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "audio-XXXXXX").string();
        // `mkdtemp` writes the folder's final name over the X's in place, so it needs the string's
        // own buffer.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        std::filesystem::create_directories(root / "audio" / "theme");
        engine::setFolder(engine::Folder::Resource, root);
        engine::setFolder(engine::Folder::Documents, root);
        std::string error;
        ASSERT_TRUE(engine::runtime().start({true, 960, 640}, error)) << error;
        engine::audio().close();
        engine::setConsoleSink([this](const std::string& line) { console.push_back(line); });
        loadSoundTable();
        for (auto* sound : {&Sound.sndMainMusic, &Sound.sndClick[1], &Sound.sndClick[4],
                            &Sound.sndClock, &Sound.sndHome})
            touch(sound->file);
        touch(SoundMedia.sndCardTap);
        settings.clear();
        settings[SETTINGS_MUTE_ALL] = 0;
    }

    void TearDown() override {
        removeGlobalClockTimer();
        engine::audio().close();
        // The sink holds a pointer to this fixture and must go before the fixture does.
        engine::setConsoleSink({});
        settings.clear();
        std::filesystem::remove_all(root);
    }

    // Makes the file exist, with no playable content. Its folder must be there already, which is
    // why `SetUp` creates `audio/theme` first.
    void touch(const std::string& file) { std::ofstream(root / file) << "sound"; }

    const std::vector<engine::AudioRecord>& recorded() { return engine::audio().recorded(); }

    std::vector<engine::AudioRecord> recordedOf(engine::AudioRecord::Kind kind) {
        std::vector<engine::AudioRecord> found;
        for (auto& r : recorded())
            if (r.kind == kind) found.push_back(r);
        return found;
    }

    std::filesystem::path root;
    std::vector<std::string> console;
};
