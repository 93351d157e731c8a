#pragma once
// The sounds of play, named by what happens. Each goes through the sound module; a listener hears
// which one was asked for, which is how the headless tests (no audio device) see what played.

#include <functional>

enum class PlaySound { CardTap, TapMove, Home, HeartBeat };

void playPlaySound(PlaySound sound);
void setPlaySoundListener(std::function<void(PlaySound)> listener);
