#include "app/sound.h"

#include "app/flags.h"
#include "app/globals.h"

// The audio device and the probe's HTTP request arrive with the sound and network module; until
// then these keep their place in start-up and do the part that needs neither.
void loadSoundTable() {}
void reserveChannels() {}
void releaseChannels() {}
void setSoundLevel() {}
void stopAllAudio() {}

void isNetworkAvailable(bool) { Global.isNetAvailable = false; }
