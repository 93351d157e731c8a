#include "app/sound.h"

#include "app/analytics.h"
#include "app/config.h"
#include "app/flags.h"
#include "app/globals.h"
#include "storage/rows.h"

#include "engine/audio/audio.h"
#include "engine/net/connection.h"
#include "engine/net/http.h"

SoundTable Sound;
SoundMediaTable SoundMedia;

namespace {

// The probe in flight; a new probe replaces it, so a late answer of an old one is never read.
engine::HttpHandle probe;

SoundHandle audioFile(const std::string& name, bool stream = false) {
    return {AUDIO_DIR + name, stream};
}

} // namespace

// A missing settings row counts as not muted.
bool isMuted() {
    return settings.has(SETTINGS_MUTE_ALL) && settings.at(SETTINGS_MUTE_ALL) == 1;
}

// Brings the music in line with the settings and does nothing when it already is, so calling it
// again does not restart a running track. Call it after a mute setting changes.
void playMenuMusic() {
    auto on = [](int id) { return settings.has(id) && settings.at(id) == 1; };
    bool muted = on(SETTINGS_MUTE_ALL) || on(SETTINGS_MUTE_MUSIC);
    bool playing = engine::audio().isPlaying(CNL_MUSIC);
    if (!muted && !playing) {
        playSound(Sound.sndMainMusic, {CNL_MUSIC, -1, 4000});
    } else if (muted && playing) {
        engine::audio().stop(CNL_MUSIC);
        // Released only after the stop, as the channel is still using the file until then.
        engine::audio().release(Sound.sndMainMusic.file);
    }
}

// Returns 0 when muted and nothing was started, so callers must not take the result for a channel
// unchecked.
int playSound(const SoundHandle& sound, const PlayOptions& options) {
    if (isMuted()) return 0;
    return engine::audio().play(sound.file, {options.channel, options.loops, options.fadein});
}

void playSoundMedia(const std::string& file) {
    if (!isMuted()) engine::audio().playMedia(file);
}

int soundEffect(const std::string&, const SoundHandle& sound) {
    return playSound(sound);
}

void loadSoundTable() {
    Sound.sndMainMusic = audioFile("mainMusic.mp3", true);
    Sound.sndToken = audioFile("token2.mp3");
    Sound.sndClick[1] = audioFile("clickerx.mp3");
    Sound.sndClick[2] = audioFile("click1.mp3");
    Sound.sndClick[3] = audioFile("click2.mp3");
    Sound.sndClick[4] = audioFile("theme/snd_button.mp3");
    Sound.sndClock = audioFile("clock.mp3");
    Sound.sndCamera = audioFile("camera.mp3");
    Sound.sndCardTap = audioFile("cardtap.mp3");
    Sound.sndHome = audioFile("home.mp3");
    Sound.sndHeartBit = audioFile("heartBit.mp3");
    SoundMedia.sndCardTap = AUDIO_DIR + "token2.mp3";
    SoundMedia.sndCardDoubleTap = AUDIO_DIR + "select1.mp3";
}

void reserveChannels() {
    engine::audio().reserveChannels(CNL_WIDGET);
}

void releaseChannels() {
    engine::audio().reserveChannels(0);
}

void setSoundLevel() {
    for (int channel = CNL_WIDGET; channel <= engine::AUDIO_CHANNELS; ++channel)
        engine::audio().setVolume(channel, SOUND_LEVEL);
    // Has to follow the loop, which has just set this channel to SOUND_LEVEL.
    if (isMuted()) engine::audio().setVolume(CNL_WIDGET, 0);
}

void setMusicVolume(double) {
    engine::audio().fadeVolume(CNL_MUSIC, SOUND_LEVEL, 3000);
}

void stopAllAudio() {
    engine::audio().close();
}

void isNetworkAvailable(bool startAnalytics) {
    // Cleared before the request goes out, so events are held back until a new answer arrives, and
    // stay so if none does.
    Global.isNetAvailable = false;
    probe.cancel();
    // Builds with online features never probe, so analytics stays off in them.
    if (!noOnline) return;
    probe =
        engine::httpGet(config.get("probe_url"), [startAnalytics](const engine::HttpResponse& r) {
            // Just a plain 200 counts; a 204, for instance, leaves the flag false.
            if (r.failed() || r.status != 200) return;
            Global.isNetAvailable = true;
            if (startAnalytics && analyticsPresent()) initAnalytics(config.get("analytics_key"));
        });
}

bool isNetworkOn() {
    // A game server set up on this machine answers with no network up but loopback.
    return engine::canReach(config.get("server_url")) || engine::canReach(config.get("promo_url"));
}
