/*
 * Runs tweens as shared records that the runner holds and the Tween handles can flag as cancelled.
 * tweenTo and tweenValue build a record and add it; update then passes each one to step, which
 * writes the blended values, and fires the completion when step reports the end. Cancelled and
 * finished records look the same and leave the list at the end of update.
 */
#include "engine/anim/tween.h"

#include "engine/platform/guard.h"

#include <algorithm>

namespace engine {

struct TweenRecord {
    std::weak_ptr<DisplayObject> object;
    // Tells a tween that never had an object from one whose object is gone; the weak pointer is
    // empty in both cases.
    bool hasObject = false;
    TweenSettings settings;
    // Start values in the same order as settings.to, filled by the first step after the delay.
    std::vector<double> from;
    bool started = false;
    bool cancelled = false;
    Millis begin = 0; // when the delay ends
    // A plain-number tween sets its value through this.
    std::function<void(double)> set;
    double valueFrom = 0, valueTo = 0;
};

namespace {

// Returns a reference so that step can both read the start value and write the blend through it.
double& field(DisplayObject& o, Prop p) {
    switch (p) {
    case Prop::X:
        return o.x;
    case Prop::Y:
        return o.y;
    case Prop::XScale:
        return o.xScale;
    case Prop::YScale:
        return o.yScale;
    case Prop::Rotation:
        return o.rotation;
    case Prop::Alpha:
        return o.alpha;
    case Prop::Width:
        return o.width;
    case Prop::Height:
        return o.height;
    }
    return o.x;
}

// Moves one tween to time `at`; returns whether it has reached its end.
bool step(TweenRecord& t, Millis at) {
    std::shared_ptr<DisplayObject> object;
    if (t.hasObject) {
        object = t.object.lock();
        // Tested before the delay, so a waiting tween is dropped too once its object goes.
        // Returning false keeps the completion from firing.
        if (!object || object->isRemoved()) {
            t.cancelled = true;
            return false;
        }
    }
    if (at < t.begin) return false;
    if (!t.started) {
        t.started = true;
        if (object)
            for (auto& target : t.settings.to)
                t.from.push_back(field(*object, target.first));
    }
    // With begin 100 and time 200, `at` 150 gives 0.25. A time of zero or less goes straight to
    // the end and avoids the division.
    double progress = t.settings.time > 0 ? double(at - t.begin) / double(t.settings.time) : 1.0;
    double e = progress >= 1.0 ? 1.0 : ease(t.settings.easing, progress);
    bool done = progress >= 1.0;
    // The end lands exactly on the target, whatever rounding the blend would leave.
    auto blend = [done, e](double from, double to) { return done ? to : from + (to - from) * e; };
    if (object)
        for (size_t i = 0; i < t.settings.to.size(); ++i)
            field(*object, t.settings.to[i].first) = blend(t.from[i], t.settings.to[i].second);
    // For a tweenValue with an owner, the object only decides whether the tween lives: settings.to
    // is empty, so this setter does all the work.
    if (t.set) guarded("tween", [&] { t.set(blend(t.valueFrom, t.valueTo)); });
    return done;
}

std::shared_ptr<TweenRecord> newRecord(Millis time, Millis delay, Easing easing,
                                       std::function<void()> onComplete) {
    auto record = std::make_shared<TweenRecord>();
    record->settings.time = time;
    record->settings.delay = delay;
    record->settings.easing = easing;
    record->settings.onComplete = std::move(onComplete);
    // The start is fixed when the tween is created; a negative delay counts as none.
    record->begin = now() + std::max<Millis>(delay, 0);
    return record;
}

} // namespace

void Tween::cancel() {
    if (record_) record_->cancelled = true;
}

bool Tween::isActive() const {
    return record_ && !record_->cancelled;
}

Tween TweenRunner::add(std::shared_ptr<TweenRecord> record) {
    running_.push_back(record);
    return Tween(record);
}

Tween tweenTo(const DisplayRef& object, TweenSettings settings) {
    auto record =
        newRecord(settings.time, settings.delay, settings.easing, std::move(settings.onComplete));
    record->settings.to = std::move(settings.to);
    record->object = object;
    record->hasObject = true;
    return tweens().add(record);
}

Tween tweenValue(double from, double to, Millis time, Easing easing,
                 std::function<void(double)> set, std::function<void()> onComplete, Millis delay,
                 const DisplayRef& owner) {
    auto record = newRecord(time, delay, easing, std::move(onComplete));
    record->set = std::move(set);
    record->valueFrom = from;
    record->valueTo = to;
    if (owner) {
        record->object = owner;
        record->hasObject = true;
    }
    return tweens().add(record);
}

bool TweenRunner::update(Millis at) {
    // Completions may start new tweens; those join from the next update on.
    auto current = running_;
    // Walks a copy because setters and completions may add to running_, which could invalidate
    // iterators into it.
    for (auto& t : current) {
        // A callback earlier in this pass may have cancelled this one.
        if (t->cancelled) continue;
        bool done = step(*t, at);
        // The setter may cancel its own tween during the last step; the completion then does not
        // fire.
        if (done && !t->cancelled) {
            // Marked first, so the handle already reads as inactive inside the completion.
            t->cancelled = true;
            guarded("tween completion", t->settings.onComplete);
        }
    }
    std::erase_if(running_, [](const auto& t) { return t->cancelled; });
    return !running_.empty();
}

bool TweenRunner::busy() const {
    // Looks past cancelled records, which stay in the list until the next update.
    return std::any_of(running_.begin(), running_.end(), [](auto& t) { return !t->cancelled; });
}

void TweenRunner::cancelFor(const DisplayObject* object) {
    // Only flags the records, so this may be called from a callback while update is running.
    for (auto& t : running_)
        if (t->hasObject && t->object.lock().get() == object) t->cancelled = true;
}

void TweenRunner::clear() {
    running_.clear();
}

TweenRunner& tweens() {
    static TweenRunner runner;
    return runner;
}

void cancelTweensOf(const DisplayObject* object) {
    tweens().cancelFor(object);
}

} // namespace engine
