// The headless device: nothing is heard and no device is opened. Each play is recorded. A sound
// that loops counts as playing until it is stopped or its fade-out has run on the engine clock;
// a one-shot is over as soon as it is recorded, since its length is not known without decoding.

#include "engine/anim/timer.h"
#include "engine/audio/audio_device.h"
#include "engine/platform/console.h"

#include <fstream>

namespace engine {
namespace {

bool readable(const std::string& file) {
    std::ifstream in(audioPath(file), std::ios::binary);
    if (in) return true;
    consoleLine("audio: cannot play " + file + ": no such file");
    return false;
}

class RecordingDevice : public AudioDevice {
  public:
    ~RecordingDevice() override {
        for (auto& timer : fadeEnds_)
            timer.cancel();
    }

    bool play(int channel, const std::string& file, const PlayParams& params,
              double volume) override {
        if (!readable(file)) return false;
        fadeEnds_[channel].cancel();
        files_[channel] = params.loops != 0 ? file : std::string();
        records_.push_back(
            {AudioRecord::Kind::Play, file, channel, volume, params.loops, params.fadeIn, now()});
        return true;
    }

    bool playMedia(const std::string& file) override {
        if (!readable(file)) return false;
        records_.push_back({AudioRecord::Kind::Media, file, 0, 1.0, 0, 0, now()});
        return true;
    }

    void setVolume(int, double) override {}

    void fadeOut(int channel, Millis time) override {
        if (!isPlaying(channel)) return;
        records_.push_back(
            {AudioRecord::Kind::FadeOut, files_[channel], channel, 0, 0, time, now()});
        fadeEnds_[channel].cancel();
        fadeEnds_[channel] = performWithDelay(time, [this, channel] { files_[channel].clear(); });
    }

    bool isPlaying(int channel) const override { return !files_[channel].empty(); }

    void stop(int channel) override {
        records_.push_back({AudioRecord::Kind::Stop, channel ? files_[channel] : std::string(),
                            channel, 0, 0, 0, now()});
        for (int c = 1; c <= AUDIO_CHANNELS; ++c) {
            if (channel != 0 && c != channel) continue;
            fadeEnds_[c].cancel();
            files_[c].clear();
        }
    }

    void release(const std::string& file) override {
        for (int c = 1; c <= AUDIO_CHANNELS; ++c)
            if (files_[c] == file) stop(c);
    }

    const std::vector<AudioRecord>* records() const override { return &records_; }

  private:
    std::vector<AudioRecord> records_;
    // The looping file on each channel; empty while the channel is silent.
    std::string files_[AUDIO_CHANNELS + 1];
    Timer fadeEnds_[AUDIO_CHANNELS + 1];
};

} // namespace

std::unique_ptr<AudioDevice> makeRecordingDevice() {
    return std::make_unique<RecordingDevice>();
}

} // namespace engine
