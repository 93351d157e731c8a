#pragma once
// Sound on numbered channels 1..AUDIO_CHANNELS, each with its own volume; the lowest channels
// can be reserved for callers that name them, so sounds without a channel go above them. Sounds
// may loop and fade in or out. A separate player plays short media sounds, one at a time, outside
// the channels. Under a headless runtime no device is opened: what would play is recorded instead.

#include "engine/anim/clock.h"
#include "engine/anim/tween.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

constexpr int AUDIO_CHANNELS = 16;

struct PlayParams {
    int channel = 0; // 0: the lowest free channel above the reserved ones
    int loops = 0;   // extra repeats after the first play; -1 for ever
    Millis fadeIn = 0;
};

// One thing the headless recorder saw.
struct AudioRecord {
    enum class Kind { Play, Media, FadeOut, Stop };
    Kind kind = Kind::Play;
    std::string file;  // as the caller named it
    int channel = 0;   // 0 for the media player and for "every channel"
    double volume = 0; // the channel's volume when it started
    int loops = 0;
    Millis fade = 0; // fade-in of a play, length of a fade-out
    Millis at = 0;   // engine clock
};

class AudioDevice;

class Audio {
  public:
    Audio();
    ~Audio();

    // Plays a file of the resource folder (or an absolute path). Returns the channel, or 0 when
    // nothing plays: the file is missing or unreadable (one console line), the channel is out of
    // range, or no channel is free.
    int play(const std::string& file, const PlayParams& params = {});
    // Plays a short file on the media player, cutting off the one before.
    void playMedia(const std::string& file);

    // Channels 1..count are only used when named; 0 releases them.
    void reserveChannels(int count);
    int reservedChannels() const { return reserved_; }

    // Volumes run from 0 to 1; the default is 1. Setting one stops a volume fade on it.
    void setVolume(int channel, double volume);
    double volume(int channel) const;
    // Moves the channel's volume to `target` over `time` ms on the engine clock.
    void fadeVolume(int channel, double target, Millis time);
    // Fades the sound on the channel out over `time` ms and stops it.
    void fadeOut(int channel, Millis time);

    bool isPlaying(int channel) const;
    // Stops one channel; 0 stops every channel and the media player.
    void stop(int channel = 0);
    // Frees a decoded file (stopping whatever plays it), so it is read again on its next play.
    void release(const std::string& file);

    // Stops everything, frees every sound and closes the device; the next call opens it again
    // for the runtime as it then is. Volumes and reservations return to their defaults.
    void close();
    // What the headless recorder saw since it opened (empty with a real device).
    const std::vector<AudioRecord>& recorded() const;

  private:
    AudioDevice& device() const;
    static bool isChannel(int channel) { return channel >= 1 && channel <= AUDIO_CHANNELS; }
    void cancelVolumeFade(int channel);

    mutable std::unique_ptr<AudioDevice> device_;
    int reserved_ = 0;
    double volumes_[AUDIO_CHANNELS + 1];
    Tween volumeFades_[AUDIO_CHANNELS + 1];
};

Audio& audio();

} // namespace engine
