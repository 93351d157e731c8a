#pragma once
// Sound, channels and the network probe as start-up and the lifecycle call them.

constexpr int CNL_MUSIC = 1;
constexpr int CNL_VICTORY = 2;
constexpr int CNL_WIDGET = 3;

// Loads the sound table and the media-sound names.
void loadSoundTable();
// Reserves channels 1 to 3 and sends the widget toolkit's sounds to CNL_WIDGET.
void reserveChannels();
void releaseChannels();
void setSoundLevel();
void stopAllAudio();
// Starts the network probe (only in builds without online features).
void isNetworkAvailable(bool startAnalytics);
