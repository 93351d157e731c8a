/*
 * Answers each Facebook call with a failure event carrying the NO_SDK text, so callers need no
 * separate path on this desktop. login, showDialog and request ignore what is asked and pass their
 * listener to deliver.
 */
#include "accounts/facebook_sdk.h"

#include "engine/anim/timer.h"

namespace facebook {

namespace {

const std::string NO_SDK = "Facebook is not available on this desktop.";

void deliver(Listener listener, Event event) {
    if (!listener) return;
    // The zero delay hands the event to the timer instead of calling the listener directly from
    // within the request.
    engine::performWithDelay(0, [listener = std::move(listener), event] { listener(event); });
}

} // namespace

void login(const std::string&, const std::vector<std::string>&, Listener listener) {
    deliver(std::move(listener), {"session", "loginFailed", true, false, NO_SDK, ""});
}

void showDialog(const std::string&, const Params&, Listener listener) {
    deliver(std::move(listener), {"dialog", "", true, false, NO_SDK, ""});
}

void request(const std::string&, const std::string&, const Params&, Listener listener) {
    deliver(std::move(listener), {"request", "", true, false, NO_SDK, ""});
}

} // namespace facebook
