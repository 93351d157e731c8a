#pragma once
// Whether the machine is connected: some interface other than loopback is up and has an
// address. A player (or a test) can force it off. A server on this machine can be reached without
// any connection.

#include <ifaddrs.h>

#include <functional>
#include <string>

namespace engine {

bool isConnected();
void setForcedOffline(bool offline);
bool isForcedOffline();

// The decision on an interface list as getifaddrs gives it.
bool hasUsableInterface(const ifaddrs* interfaces);
// Replaces the look at the machine's interfaces (tests); an empty function restores it.
void setInterfaceCheck(std::function<bool()> anyUsable);

// Whether `url` names a host on this machine: a loopback address, or localhost. The name is never
// looked up.
bool isOnThisMachine(const std::string& url);
// Whether a server at `url` can be reached: one on this machine whenever the game is not forced
// offline, any other only while connected.
bool canReach(const std::string& url);

} // namespace engine
