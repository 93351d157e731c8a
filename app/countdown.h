#pragma once
// The count-down before a challenge game: a veil darkening the screen, the title, then one number
// a second, and the caller's function at the end.

#include "engine/anim/timer.h"
#include "engine/display/display.h"
#include "engine/fx/bitmap_text.h"

#include <functional>
#include <string>

// The pending step of the running count-down.
extern engine::Timer countDownTimer;
// The veil and the text shown last; empty while no count-down runs.
struct CountDownText {
    engine::Weak<engine::Rect> veil;
    engine::Weak<engine::fx::BitmapText> text;
};
extern CountDownText countDownText;

// The title at once, the first number 2500 ms later and each next one 1000 ms after it; `onDone`
// 1000 ms after the last number. A count-down already running is cancelled first.
void countDown(const std::string& text, int seconds, std::function<void()> onDone);
// Stops the count-down and removes what it shows; its `onDone` is not called.
void countDownCancel();
