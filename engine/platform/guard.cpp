/*
 * Runs a callback, turns whatever it throws into text, offers that text to the handler and then
 * logs it, handled or not.
 */
#include "engine/platform/guard.h"

#include "engine/platform/console.h"

#include <exception>

namespace engine {
namespace {
UnhandledErrorHandler errorHandler;
}

void setUnhandledErrorHandler(UnhandledErrorHandler handler) {
    errorHandler = std::move(handler);
}

void guarded(const char* where, const std::function<void()>& action) {
    if (!action) return;
    // Copied out here because the exception is gone once its catch block ends.
    std::string message;
    try {
        action();
        return;
    } catch (const std::exception& error) {
        message = error.what();
    } catch (...) {
        message = "unknown error";
    }
    bool handled = errorHandler && errorHandler(message);
    consoleLine(std::string("unhandled error in ") + where + ": " + message +
                (handled ? " (handled)" : ""));
}

} // namespace engine
