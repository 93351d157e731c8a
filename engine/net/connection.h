#pragma once
// Whether the machine is connected: some interface other than loopback is up and has an
// address. A player (or a test) can force it off.

#include <ifaddrs.h>

namespace engine {

bool isConnected();
void setForcedOffline(bool offline);
bool isForcedOffline();

// The decision on an interface list as getifaddrs gives it.
bool hasUsableInterface(const ifaddrs* interfaces);

} // namespace engine
