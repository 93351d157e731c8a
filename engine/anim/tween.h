#pragma once
// Tweens: a value you run on a display object (or on any number) and can stop. A tween whose
// object was removed stops without firing its completion.

#include "engine/anim/clock.h"
#include "engine/anim/easing.h"
#include "engine/display/display.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

enum class Prop { X, Y, XScale, YScale, Rotation, Alpha, Width, Height };

struct TweenSettings {
    std::vector<std::pair<Prop, double>> to{};
    Millis time = 500;
    Millis delay = 0;
    Easing easing = Easing::Linear;
    std::function<void()> onComplete{};
};

struct TweenRecord;

class Tween {
  public:
    Tween() = default;
    void cancel();
    bool isActive() const;

  private:
    friend class TweenRunner;
    explicit Tween(std::shared_ptr<TweenRecord> record) : record_(std::move(record)) {}
    std::shared_ptr<TweenRecord> record_;
};

// Start values are taken when the delay ends, as the object then stands.
Tween tweenTo(const DisplayRef& object, TweenSettings settings);
// Tweens a plain number through a setter; `owner`, when given, must stay alive for it to run.
Tween tweenValue(double from, double to, Millis time, Easing easing,
                 std::function<void(double)> set, std::function<void()> onComplete = {},
                 Millis delay = 0, const DisplayRef& owner = nullptr);

class TweenRunner {
  public:
    Tween add(std::shared_ptr<TweenRecord> record);
    // Moves every tween to time `at`; returns whether any tween is running or waiting.
    bool update(Millis at);
    bool busy() const;
    void cancelFor(const DisplayObject* object);
    void clear();

  private:
    std::vector<std::shared_ptr<TweenRecord>> running_;
};

TweenRunner& tweens();

// Cancels every tween on that object.
void cancelTweensOf(const DisplayObject* object);

} // namespace engine
