#pragma once
// Sound under the mute setting, the reserved channels, and the network probe, as the screens and
// start-up call them.

#include <string>

constexpr int CNL_MUSIC = 1;
constexpr int CNL_VICTORY = 2;
constexpr int CNL_WIDGET = 3;

inline const std::string AUDIO_DIR = "audio/";

// One entry of the sound table: a file of the audio folder, streamed or loaded whole.
struct SoundHandle {
    std::string file;
    bool stream = false;
};

struct SoundTable {
    SoundHandle sndMainMusic, sndToken;
    SoundHandle sndClick[5]; // 1..4
    SoundHandle sndClock, sndCamera, sndCardTap, sndHome, sndHeartBit;
};

// Resource paths of the two media-player sounds.
struct SoundMediaTable {
    std::string sndCardTap, sndCardDoubleTap;
};

extern SoundTable Sound;
extern SoundMediaTable SoundMedia;

struct PlayOptions {
    int channel = 0; // 0: the first free channel from 4 up
    int loops = 0;   // -1 for ever
    int fadein = 0;  // ms
};

// The volume of every channel from CNL_WIDGET up, unless muted.
constexpr double SOUND_LEVEL = 0.7;

// Plays the sound unless everything is muted; returns the channel, or 0 when nothing plays.
int playSound(const SoundHandle& sound, const PlayOptions& options = {});
void playSoundMedia(const std::string& file);
int soundEffect(const std::string& kind, const SoundHandle& sound);
// Whether the mute-all setting is on.
bool isMuted();
// The menu music: started looped with a 4000 ms fade-in when neither mute setting is on and the
// music channel is silent; stopped and released while either one is on.
void playMenuMusic();

// Loads the sound table and the media-sound names.
void loadSoundTable();
// Reserves channels 1 to 3 and sends the widget toolkit's sounds to CNL_WIDGET.
void reserveChannels();
void releaseChannels();
void setSoundLevel();
void setMusicVolume(double level);
// Stops every sound and closes the audio device.
void stopAllAudio();
// Starts the network probe (only in builds without online features).
void isNetworkAvailable(bool startAnalytics);
// True while connected, and while the game server or the promotion service is configured on this
// machine (forced offline, never).
bool isNetworkOn();
