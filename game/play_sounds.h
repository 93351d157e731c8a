#pragma once
// The sounds of play, named by what happens. Each goes through the sound module; a listener hears
// which one was asked for, which is how the headless tests (no audio device) see what played.

#include <functional>

enum class GameSound { CardTap, TapMove, Home, HeartBeat };

void playGameSound(GameSound sound);
void setGameSoundListener(std::function<void(GameSound)> listener);
