#pragma once
// Text messages as a desktop has them: through the program registered for sms addresses (a phone
// link, for instance), where one is.

#include <string>

namespace engine {

// Whether the desktop names a program for sms addresses.
bool canSendTextMessages();
// Hands a message to that program; answers whether it was handed over.
bool openTextMessageComposer(const std::string& body);

} // namespace engine
