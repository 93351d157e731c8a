/*
 * Checks the game's sound helpers through the engine's audio device, which records what it is
 * asked to play and with which settings. A play call returns its channel, or 0 when nothing plays,
 * so tests compare both the return value and the records. Reserved channels are passed over by
 * sounds that name no channel, which is why many tests reserve first. Fades and clock ticks follow
 * the virtual time given to advance.
 */
#include "audio_fixture.h"

using Kind = engine::AudioRecord::Kind;

namespace {

TEST_F(AudioTest, StartUpLevelsAndPlaysAboveTheReservedChannels) {
    reserveChannels();
    setSoundLevel();
    EXPECT_EQ(engine::audio().volume(CNL_MUSIC), 1.0);
    EXPECT_EQ(engine::audio().volume(CNL_VICTORY), 1.0);
    for (int c = CNL_WIDGET; c <= engine::AUDIO_CHANNELS; ++c)
        EXPECT_DOUBLE_EQ(engine::audio().volume(c), SOUND_LEVEL) << "channel " << c;

    // Channel 4 is the first one above the reserved channels.
    EXPECT_EQ(playSound(Sound.sndClick[1]), 4);
    EXPECT_EQ(soundEffect("anything", Sound.sndHome), 4); // a one-shot frees its channel
    playSoundMedia(SoundMedia.sndCardTap);
    auto plays = recordedOf(Kind::Play);
    // The media sound goes a separate way and is recorded as its own kind, so only two plays are
    // counted.
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].file, "audio/clickerx.mp3");
    EXPECT_DOUBLE_EQ(plays[0].volume, SOUND_LEVEL);
    EXPECT_EQ(plays[1].file, "audio/home.mp3");
    auto media = recordedOf(Kind::Media);
    ASSERT_EQ(media.size(), 1u);
    EXPECT_EQ(media[0].file, "audio/token2.mp3");

    releaseChannels();
    // With the reservation gone, the search for a free channel starts at 1 again.
    EXPECT_EQ(playSound(Sound.sndClick[1]), 1);
}

TEST_F(AudioTest, MuteSilencesSoundsAndTheWidgetChannelOnly) {
    // Set before setSoundLevel, which reads the switch when it sets the widget channel's volume.
    settings[SETTINGS_MUTE_ALL] = 1;
    reserveChannels();
    setSoundLevel();
    EXPECT_EQ(playSound(Sound.sndClick[1]), 0);
    // Naming a channel does not get round the mute.
    EXPECT_EQ(playSound(Sound.sndMainMusic, {CNL_MUSIC, -1, 4000}), 0);
    playSoundMedia(SoundMedia.sndCardTap);
    EXPECT_TRUE(recorded().empty());
    EXPECT_EQ(engine::audio().volume(CNL_WIDGET), 0.0);
    // The other channels keep their level: muted sounds are turned away before they reach a
    // channel, so their volumes need no change.
    for (int c = CNL_WIDGET + 1; c <= engine::AUDIO_CHANNELS; ++c)
        EXPECT_DOUBLE_EQ(engine::audio().volume(c), SOUND_LEVEL) << "channel " << c;
}

TEST_F(AudioTest, AMissingFileLogsOneLineAndPlaysNothing) {
    SoundHandle absent{AUDIO_DIR + "absent.mp3"};
    EXPECT_EQ(playSound(absent), 0);
    playSoundMedia(AUDIO_DIR + "absent2.mp3");
    EXPECT_TRUE(recorded().empty());
    // One line for each of the two calls, since both ways of playing report a missing file.
    ASSERT_EQ(console.size(), 2u);
    EXPECT_NE(console[0].find("audio/absent.mp3"), std::string::npos) << console[0];
}

TEST_F(AudioTest, ALoopingStreamHoldsItsChannelUntilItsFadeOutEnds) {
    reserveChannels();
    // The braces give channel, loop count and fade-in time. A loop count of -1 repeats without
    // end, so the stream still plays after a minute.
    ASSERT_EQ(playSound(Sound.sndMainMusic, {CNL_MUSIC, -1, 4000}), CNL_MUSIC);
    auto play = recordedOf(Kind::Play).at(0);
    EXPECT_EQ(play.file, "audio/mainMusic.mp3");
    EXPECT_EQ(play.loops, -1);
    EXPECT_EQ(play.fade, 4000);
    engine::runtime().advance(60000);
    EXPECT_TRUE(engine::audio().isPlaying(CNL_MUSIC));

    engine::audio().fadeOut(CNL_MUSIC, 1000);
    // Stops one millisecond short of the fade's end, so the next step of 1 shows that the channel
    // is freed at 1000 and not before.
    engine::runtime().advance(999);
    EXPECT_TRUE(engine::audio().isPlaying(CNL_MUSIC));
    engine::runtime().advance(1);
    EXPECT_FALSE(engine::audio().isPlaying(CNL_MUSIC));
    EXPECT_EQ(recordedOf(Kind::FadeOut).at(0).fade, 1000);
}

TEST_F(AudioTest, AnUnnamedSoundSkipsABusyChannel) {
    reserveChannels();
    // Channel 0 means "pick one". The endless loop then keeps channel 4 busy, so the next sound
    // gets 5.
    ASSERT_EQ(playSound(Sound.sndHome, {0, -1, 0}), 4);
    EXPECT_EQ(playSound(Sound.sndClick[1]), 5);
    engine::audio().stop(4);
    // The search begins at the lowest unreserved channel each time, so a freed channel is used
    // again first.
    EXPECT_EQ(playSound(Sound.sndClick[1]), 4);
    // A channel number past the last one is refused with 0.
    EXPECT_EQ(playSound(Sound.sndClick[1], {engine::AUDIO_CHANNELS + 1}), 0);
}

TEST_F(AudioTest, MusicVolumeFadesBackOverThreeSeconds) {
    engine::audio().setVolume(CNL_MUSIC, 0.1);
    setMusicVolume(0);
    engine::runtime().advance(1500);
    // Half of the three seconds has passed, so the volume is midway between 0.1 and about 0.7. The
    // tolerance allows for volume steps that come only once per frame.
    EXPECT_NEAR(engine::audio().volume(CNL_MUSIC), 0.4, 0.02);
    engine::runtime().advance(1500 + 17); // the fade's last step comes with the next frame
    EXPECT_DOUBLE_EQ(engine::audio().volume(CNL_MUSIC), SOUND_LEVEL);
    // Setting a volume stops a fade under way.
    setMusicVolume(0);
    engine::audio().setVolume(CNL_MUSIC, 1.0);
    engine::runtime().advance(3000);
    // Had the fade gone on, it would have pulled the volume back to SOUND_LEVEL by now.
    EXPECT_EQ(engine::audio().volume(CNL_MUSIC), 1.0);
}

TEST_F(AudioTest, StopAllAudioEndsEveryChannelAndResetsTheDevice) {
    reserveChannels();
    playSound(Sound.sndMainMusic, {CNL_MUSIC, -1, 0});
    stopAllAudio();
    EXPECT_FALSE(engine::audio().isPlaying(CNL_MUSIC));
    // The reservation is gone as well, so it has to be made again before channels can count as set
    // aside.
    EXPECT_EQ(engine::audio().reservedChannels(), 0);
}

int clockTicksAt(const std::vector<engine::AudioRecord>& records, engine::Millis at) {
    int ticks = 0;
    // Adds the comparison as 0 or 1, so two ticks at the same moment count as 2 and are noticed.
    for (auto& r : records)
        ticks += r.file == Sound.sndClock.file && r.at == at;
    return ticks;
}

TEST_F(AudioTest, ClockSoundTicksAfterTheDelayThenEverySecondUntilRemoved) {
    // Records carry absolute engine time, so the expected ticks are offsets from this moment.
    engine::Millis start = engine::now();
    clockSound(500);
    engine::runtime().advance(499);
    EXPECT_TRUE(recorded().empty());
    // 499 + 3001 = 3500, which lands exactly on the fourth tick.
    engine::runtime().advance(3001); // to 3500
    for (engine::Millis at : {500, 1500, 2500, 3500})
        EXPECT_EQ(clockTicksAt(recorded(), start + at), 1) << "tick at " << at;
    EXPECT_EQ(recorded().size(), 4u);
    EXPECT_EQ(globalClockStash.running(), 1u); // the repeating tick

    removeGlobalClockTimer();
    EXPECT_EQ(globalClockStash.running(), 0u);
    engine::runtime().advance(5000);
    EXPECT_EQ(recorded().size(), 4u);
}

// Two clocks share the stash. By 1500 only the first has ticked, at 1000; the second was due at
// 2000. Removing the timers stops the repeating tick and the pending delay alike, so one record
// remains.
TEST_F(AudioTest, RemovingTheClockBeforeItsFirstTickSilencesIt) {
    clockSound(1000);
    clockSound(2000);
    engine::runtime().advance(1500);
    removeGlobalClockTimer();
    engine::runtime().advance(10000);
    EXPECT_EQ(recorded().size(), 1u);
}

// Every file the sound table names is shipped with the game.
TEST(SoundTable, EveryFileIsAResource) {
    std::filesystem::path resources = BRINDLE_RESOURCE_DIR;
    // Without the generated files each check below would fail for a reason that has nothing to do
    // with the table.
    if (!std::filesystem::is_directory(resources / "audio"))
        GTEST_SKIP() << "the generated audio resources are not built";
    loadSoundTable();
    std::vector<std::string> files = {
        Sound.sndMainMusic.file, Sound.sndToken.file,   Sound.sndClock.file,
        Sound.sndCamera.file,    Sound.sndCardTap.file, Sound.sndHome.file,
        Sound.sndHeartBit.file,  SoundMedia.sndCardTap, SoundMedia.sndCardDoubleTap};
    // The click sounds are numbered from 1.
    for (int i = 1; i <= 4; ++i)
        files.push_back(Sound.sndClick[i].file);
    for (auto& file : files)
        EXPECT_TRUE(std::filesystem::is_regular_file(resources / file)) << file;
}

} // namespace
