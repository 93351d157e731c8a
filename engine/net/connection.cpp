/*
 * Answers whether the machine is online from the local interface list alone, sending nothing over
 * the network; the forced-offline flag is tested first and overrides it.
 */
#include "engine/net/connection.h"

#include <net/if.h>
#include <sys/socket.h>

namespace engine {
namespace {
bool forcedOffline = false;
}

bool hasUsableInterface(const ifaddrs* interfaces) {
    for (auto* i = interfaces; i; i = i->ifa_next) {
        // An entry may carry no address, so the null test must precede the family read.
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP)) continue;
        int family = i->ifa_addr->sa_family;
        if (family == AF_INET || family == AF_INET6) return true;
    }
    return false;
}

bool isConnected() {
    if (forcedOffline) return false;
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return false;
    bool up = hasUsableInterface(interfaces);
    freeifaddrs(interfaces);
    return up;
}

void setForcedOffline(bool offline) {
    forcedOffline = offline;
}
bool isForcedOffline() {
    return forcedOffline;
}

} // namespace engine
