#pragma once
// What the audio module needs of a device: the SDL mixer, or the recorder of a headless run.
// Channels are the public numbers 1..AUDIO_CHANNELS; the media player sits outside them.

#include "engine/audio/audio.h"
#include "engine/platform/folders.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    // Starts the file on the channel at that volume; false (with one console line) when the file
    // cannot be read.
    virtual bool play(int channel, const std::string& file, const PlayParams& params,
                      double volume) = 0;
    virtual bool playMedia(const std::string& file) = 0;
    virtual void setVolume(int channel, double volume) = 0;
    virtual void fadeOut(int channel, Millis time) = 0;
    virtual bool isPlaying(int channel) const = 0;
    // 0: every channel and the media player.
    virtual void stop(int channel) = 0;
    virtual void release(const std::string& file) = 0;
    // The recorder's list; none for a real device.
    virtual const std::vector<AudioRecord>* records() const { return nullptr; }
};

// Opens the default sound device; none, with `error` set, when there is no usable one.
std::unique_ptr<AudioDevice> openMixerDevice(std::string& error);
std::unique_ptr<AudioDevice> makeRecordingDevice();

// Where a sound file named by a caller lies.
inline std::filesystem::path audioPath(const std::string& file) {
    return pathFor(file, Folder::Resource);
}

} // namespace engine
