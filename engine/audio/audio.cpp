/*
 * Checks channels and keeps their volumes, and leaves the sound itself to an AudioDevice opened on
 * first need. volumes_ is the reference for loudness: play passes it on, fades write to it, and a
 * newly opened device receives all of it. Volume fades are tweens, so they move only when the
 * tween runner is updated. Arrays are indexed by the public channel number, which leaves slot 0
 * unused.
 */
#include "engine/audio/audio.h"

#include "engine/audio/audio_device.h"
#include "engine/platform/console.h"
#include "engine/runtime.h"

#include <algorithm>

namespace engine {

Audio::Audio() {
    std::fill(std::begin(volumes_), std::end(volumes_), 1.0);
}

Audio::~Audio() = default;

AudioDevice& Audio::device() const {
    if (!device_) {
        if (!runtime().isHeadless()) {
            std::string error;
            device_ = openMixerDevice(error);
            if (!device_) consoleLine("audio: no sound device (" + error + "); playing silently");
        }
        // Serves headless runs and also stands in when the mixer cannot open, so callers always
        // get a device.
        if (!device_) device_ = makeRecordingDevice();
        for (int c = 1; c <= AUDIO_CHANNELS; ++c)
            device_->setVolume(c, volumes_[c]);
    }
    return *device_;
}

int Audio::play(const std::string& file, const PlayParams& params) {
    int channel = params.channel;
    if (channel != 0 && !isChannel(channel)) {
        consoleLine("audio: no channel " + std::to_string(channel) + " for " + file);
        return 0;
    }
    // Runs only when no channel was named. With 4 reserved the search starts at 5; with all 16
    // reserved it finds none and play returns 0.
    for (int c = reserved_ + 1; channel == 0 && c <= AUDIO_CHANNELS; ++c)
        if (!device().isPlaying(c)) channel = c;
    if (channel == 0) return 0;
    return device().play(channel, file, params, volumes_[channel]) ? channel : 0;
}

void Audio::playMedia(const std::string& file) {
    device().playMedia(file);
}

void Audio::reserveChannels(int count) {
    reserved_ = std::clamp(count, 0, AUDIO_CHANNELS);
}

void Audio::setVolume(int channel, double volume) {
    if (!isChannel(channel)) return;
    // A fade left running would overwrite the new volume at its next step.
    cancelVolumeFade(channel);
    volumes_[channel] = std::clamp(volume, 0.0, 1.0);
    device().setVolume(channel, volumes_[channel]);
}

double Audio::volume(int channel) const {
    return isChannel(channel) ? volumes_[channel] : 0;
}

void Audio::fadeVolume(int channel, double target, Millis time) {
    if (!isChannel(channel)) return;
    if (time <= 0) {
        // No time to fade over, so this sets the volume at once; setVolume also ends a running
        // fade.
        setVolume(channel, target);
        return;
    }
    cancelVolumeFade(channel);
    // Starts from the volume as it now stands, so a fade that replaces another goes on without a
    // jump. From 1 to 0.5 over 200 ms, the volume is 0.75 after 100 ms. The sound keeps playing
    // even at 0.
    volumeFades_[channel] = tweenValue(volumes_[channel], std::clamp(target, 0.0, 1.0), time,
                                       Easing::Linear, [this, channel](double v) {
                                           volumes_[channel] = v;
                                           device().setVolume(channel, v);
                                       });
}

void Audio::fadeOut(int channel, Millis time) {
    if (isChannel(channel)) device().fadeOut(channel, time);
}

bool Audio::isPlaying(int channel) const {
    return isChannel(channel) && device().isPlaying(channel);
}

void Audio::stop(int channel) {
    if (channel == 0 || isChannel(channel)) device().stop(channel);
}

void Audio::release(const std::string& file) {
    // Uses device_ directly, since a device that was never opened holds no file and need not be
    // opened for this.
    if (device_) device_->release(file);
}

void Audio::close() {
    // Fades go first: a later step would call device() and open it again.
    for (int c = 1; c <= AUDIO_CHANNELS; ++c)
        cancelVolumeFade(c);
    device_.reset();
    reserved_ = 0;
    std::fill(std::begin(volumes_), std::end(volumes_), 1.0);
}

const std::vector<AudioRecord>& Audio::recorded() const {
    // Static, so the returned reference stays valid when the device keeps no records.
    static const std::vector<AudioRecord> none;
    auto* records = device().records();
    return records ? *records : none;
}

void Audio::cancelVolumeFade(int channel) {
    volumeFades_[channel].cancel();
    volumeFades_[channel] = {};
}

Audio& audio() {
    static Audio instance;
    return instance;
}

} // namespace engine
