#include "game/play_sounds.h"

#include "app/sound.h"

namespace {
std::function<void(PlaySound)> listener;
} // namespace

void playPlaySound(PlaySound sound) {
    if (listener) listener(sound);
    switch (sound) {
    case PlaySound::CardTap:
        playSoundMedia(SoundMedia.sndCardTap);
        break;
    case PlaySound::TapMove:
        playSoundMedia(SoundMedia.sndCardDoubleTap);
        break;
    case PlaySound::Home:
        playSound(Sound.sndHome);
        break;
    case PlaySound::HeartBeat:
        playSound(Sound.sndHeartBit);
        break;
    }
}

void setPlaySoundListener(std::function<void(PlaySound)> newListener) {
    listener = std::move(newListener);
}
