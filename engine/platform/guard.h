#pragma once
// The unhandled-error guard: every callback the engine runs goes through it, so an error thrown by
// one handler stops that handler only and the game goes on.

#include <functional>
#include <string>

namespace engine {

// Receives the message of every error that slipped through; returns whether it was handled.
using UnhandledErrorHandler = std::function<bool(const std::string& message)>;

void setUnhandledErrorHandler(UnhandledErrorHandler handler);

// Runs `action`; an exception is reported to the handler (and logged) instead of escaping.
void guarded(const char* where, const std::function<void()>& action);

} // namespace engine
