#include "app/sound.h"

#include "app/globals.h"

SoundTable Sound;
SoundMediaTable SoundMedia;

// The audio device and the probe's HTTP request arrive with the sound and network module; until
// then these keep their place in start-up and play nothing.
int playSound(const SoundHandle&, const PlayOptions&) { return 0; }
void playSoundMedia(const std::string&) {}
int soundEffect(const std::string&, const SoundHandle& sound) { return playSound(sound); }
void loadSoundTable() {}
void reserveChannels() {}
void releaseChannels() {}
void setSoundLevel() {}
void setMusicVolume(double) {}
void stopAllAudio() {}
void isNetworkAvailable(bool) { Global.isNetAvailable = false; }
bool isNetworkOn() { return false; }
