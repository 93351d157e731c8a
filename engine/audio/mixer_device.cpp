// The real device on SDL_mixer. Every sound, the streamed music included, is decoded whole into a
// chunk, because the mixer streams only one music at a time and the game plays two at once on
// their own channels (menu music fading out under the victory music). Public channel c is mixer
// channel c - 1; the media player has the mixer channel after the last public one.

#include "engine/audio/audio_device.h"
#include "engine/platform/console.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <map>

namespace engine {
namespace {

constexpr int MEDIA_CHANNEL = AUDIO_CHANNELS; // mixer numbering

class MixerDevice : public AudioDevice {
  public:
    ~MixerDevice() override {
        Mix_HaltChannel(-1);
        for (auto& [file, chunk] : chunks_)
            Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool play(int channel, const std::string& file, const PlayParams& params,
              double volume) override {
        Mix_Chunk* chunk = load(file);
        if (!chunk) return false;
        setVolume(channel, volume);
        int started = params.fadeIn > 0
                          ? Mix_FadeInChannel(channel - 1, chunk, params.loops, int(params.fadeIn))
                          : Mix_PlayChannel(channel - 1, chunk, params.loops);
        if (started < 0) consoleLine("audio: cannot play " + file + ": " + Mix_GetError());
        return started >= 0;
    }

    bool playMedia(const std::string& file) override {
        Mix_Chunk* chunk = load(file);
        return chunk && Mix_PlayChannel(MEDIA_CHANNEL, chunk, 0) >= 0;
    }

    void setVolume(int channel, double volume) override {
        Mix_Volume(channel - 1, int(std::lround(volume * MIX_MAX_VOLUME)));
    }

    void fadeOut(int channel, Millis time) override {
        if (time > 0)
            Mix_FadeOutChannel(channel - 1, int(time));
        else
            Mix_HaltChannel(channel - 1);
    }

    bool isPlaying(int channel) const override { return Mix_Playing(channel - 1) != 0; }

    void stop(int channel) override { Mix_HaltChannel(channel - 1); }

    void release(const std::string& file) override {
        auto it = chunks_.find(file);
        if (it == chunks_.end()) return;
        for (int c = 0; c <= MEDIA_CHANNEL; ++c)
            if (Mix_GetChunk(c) == it->second) Mix_HaltChannel(c);
        Mix_FreeChunk(it->second);
        chunks_.erase(it);
    }

  private:
    Mix_Chunk* load(const std::string& file) {
        auto it = chunks_.find(file);
        if (it != chunks_.end()) return it->second;
        // The mixer is given the file without ownership: on some undecodable files it would
        // otherwise lose it.
        Mix_Chunk* chunk = nullptr;
        if (SDL_RWops* source = SDL_RWFromFile(audioPath(file).string().c_str(), "rb")) {
            chunk = Mix_LoadWAV_RW(source, 0);
            SDL_RWclose(source);
        }
        if (!chunk) {
            consoleLine("audio: cannot play " + file + ": " + Mix_GetError());
            return nullptr;
        }
        return chunks_[file] = chunk;
    }

    std::map<std::string, Mix_Chunk*> chunks_;
};

} // namespace

std::unique_ptr<AudioDevice> openMixerDevice(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(AUDIO_CHANNELS + 1);
    return std::make_unique<MixerDevice>();
}

} // namespace engine
