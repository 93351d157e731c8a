/*
 * Plays the sound that belongs to a play event, after telling the listener, if one is set. There
 * is a single listener: setting another replaces it, and an empty function removes it.
 */
#include "game/play_sounds.h"

#include "app/sound.h"

namespace {
std::function<void(GameSound)> listener;
} // namespace

void playGameSound(GameSound sound) {
    if (listener) listener(sound);
    switch (sound) {
    case GameSound::CardTap:
        playSoundMedia(SoundMedia.sndCardTap);
        break;
    case GameSound::TapMove:
        playSoundMedia(SoundMedia.sndCardDoubleTap);
        break;
    case GameSound::Home:
        playSound(Sound.sndHome);
        break;
    case GameSound::HeartBeat:
        playSound(Sound.sndHeartBit);
        break;
    }
}

void setGameSoundListener(std::function<void(GameSound)> newListener) {
    listener = std::move(newListener);
}
