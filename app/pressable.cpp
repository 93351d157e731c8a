/*
 * Turns touches on an object into a press. The stage's focus links the events: a press takes it,
 * and later events count only while the object still holds it.
 */
#include "app/pressable.h"

#include "engine/runtime.h"

void makePressable(engine::DisplayObject& object, const SoundHandle& sound,
                   std::function<void()> action, std::function<bool()> ignored, PressFeel feel) {
    engine::DisplayObject* self = &object; // the listener lives in the object
    object.addTouchListener([self, sound, action, ignored, feel](engine::TouchEvent& event) {
        engine::Stage& stage = engine::runtime().stage();
        bool focused = stage.focus().get() == self;
        switch (event.phase) {
        case engine::TouchPhase::Began:
            // A refused press is still consumed, but it takes no focus, so the release that
            // follows does not act.
            if (ignored && ignored()) return true;
            if (feel.shrinks) self->setScale(0.95);
            if (feel.toFront) self->toFront();
            stage.setFocus(self->shared_from_this());
            playSound(sound);
            return true;
        case engine::TouchPhase::Moved:
            return focused;
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Cancelled:
            if (!focused) return false;
            if (feel.shrinks) self->setScale(1);
            // The focus is freed before the action, and self is not used after it, because the
            // action may remove the object or change the screen.
            stage.setFocus(nullptr);
            if (event.phase == engine::TouchPhase::Ended && action) action();
            return true;
        }
        return false;
    });
}
