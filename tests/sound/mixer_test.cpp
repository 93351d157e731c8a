// The SDL mixer device on SDL's dummy driver, which plays in real time without a sound card.

#include "engine/audio/audio_device.h"
#include "engine/platform/console.h"
#include "engine/platform/folders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A mono 16-bit tone of `ms` milliseconds.
void writeTone(const fs::path& file, int ms) {
    // For 200 ms this gives 4410 samples and 8820 bytes, two to a sample.
    const std::uint32_t rate = 22050, samples = rate * ms / 1000, bytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The size that follows RIFF leaves out the 8 bytes before its own end: 36 of header plus the
    // samples, 8856 for a 200 ms tone.
    u32(36 + bytes);
    out << "WAVEfmt ";
    // Length of the format block, the sum of the six fields below: 2 + 2 + 4 + 4 + 2 + 2.
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out << "data";
    u32(bytes);
    // Steps of 0.06 radians at this rate make a tone of about 210 Hz, at roughly a quarter of full
    // volume.
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>(std::int16_t(8000 * std::sin(i * 0.06))));
}

// Polls in real time, since the dummy driver plays at real speed. The condition is tested before
// the deadline, so one that already holds succeeds even with no time left.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

class MixerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "mixer-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        engine::setFolder(engine::Folder::Resource, root);
        writeTone(root / "tone.wav", 200);
        engine::setConsoleSink([this](const std::string& line) { console.push_back(line); });
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        device = engine::openMixerDevice(error);
        if (!device) GTEST_SKIP() << "no dummy sound driver: " << error;
    }
    void TearDown() override {
        // The device goes first, while the console sink and the folder with its sounds still
        // exist. After a skipped start it is null and the reset does nothing.
        device.reset();
        engine::setConsoleSink({});
        fs::remove_all(root);
    }

    fs::path root;
    std::vector<std::string> console;
    std::unique_ptr<engine::AudioDevice> device;
};

TEST_F(MixerTest, AOneShotEndsByItselfAndALoopUntilItsFadeOut) {
    ASSERT_TRUE(device->play(4, "tone.wav", {}, 0.7));
    ASSERT_TRUE(device->play(1, "tone.wav", {1, -1, 50}, 1.0));
    EXPECT_TRUE(device->isPlaying(4));
    EXPECT_FALSE(device->isPlaying(5));
    EXPECT_TRUE(waitUntil([&] { return !device->isPlaying(4); }, 3s));
    // Both channels play the same 200 ms tone, so this one can only still be sounding because it
    // repeats.
    EXPECT_TRUE(device->isPlaying(1));
    device->fadeOut(1, 100);
    EXPECT_TRUE(waitUntil([&] { return !device->isPlaying(1); }, 3s));

    EXPECT_TRUE(device->playMedia("tone.wav"));
    // Media plays outside the numbered channels, so none of them may report it.
    for (int c = 1; c <= engine::AUDIO_CHANNELS; ++c)
        EXPECT_FALSE(device->isPlaying(c));
    EXPECT_TRUE(console.empty());
}

TEST_F(MixerTest, AMissingOrBrokenFileLogsOneLineAndPlaysNothing) {
    std::ofstream(root / "broken.mp3") << "not a sound";
    EXPECT_FALSE(device->play(4, "absent.mp3", {}, 1.0));
    EXPECT_FALSE(device->play(4, "broken.mp3", {}, 1.0));
    EXPECT_FALSE(device->isPlaying(4));
    // One line for each failed play, in the order of the calls; asking `isPlaying` adds none.
    ASSERT_EQ(console.size(), 2u);
    EXPECT_NE(console[0].find("absent.mp3"), std::string::npos) << console[0];
}

TEST_F(MixerTest, ReleasingASoundStopsItsChannel) {
    ASSERT_TRUE(device->play(2, "tone.wav", {2, -1, 0}, 1.0));
    device->release("tone.wav");
    // The sound was looping, so it could not have ended by itself.
    EXPECT_FALSE(device->isPlaying(2));
    ASSERT_TRUE(device->play(2, "tone.wav", {}, 1.0)); // read again
}

} // namespace
