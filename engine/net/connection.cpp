#include "engine/net/connection.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

bool forcedOffline = false;
std::function<bool()> interfaceCheck;

bool machineHasUsableInterface() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return false;
    bool up = hasUsableInterface(interfaces);
    freeifaddrs(interfaces);
    return up;
}

// The host of a URL of the form scheme://[user@]host[:port][/path], brackets kept off an IPv6
// address; empty when there is none.
std::string hostOf(const std::string& url) {
    auto start = url.find("://");
    if (start == std::string::npos) return {};
    std::string authority = url.substr(start + 3, url.find_first_of("/?#", start + 3) - start - 3);
    if (auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    if (!authority.empty() && authority.front() == '[') {
        auto end = authority.find(']');
        return end == std::string::npos ? std::string() : authority.substr(1, end - 1);
    }
    return authority.substr(0, authority.find(':'));
}

bool isLoopback(const std::string& host) {
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    std::string name = host;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name == "localhost";
}

} // namespace

bool hasUsableInterface(const ifaddrs* interfaces) {
    for (auto* i = interfaces; i; i = i->ifa_next) {
        // An entry may carry no address, so the null test must precede the family read.
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP)) continue;
        int family = i->ifa_addr->sa_family;
        if (family == AF_INET || family == AF_INET6) return true;
    }
    return false;
}

void setInterfaceCheck(std::function<bool()> anyUsable) {
    interfaceCheck = std::move(anyUsable);
}

bool isConnected() {
    if (forcedOffline) return false;
    return interfaceCheck ? interfaceCheck() : machineHasUsableInterface();
}

void setForcedOffline(bool offline) {
    forcedOffline = offline;
}
bool isForcedOffline() {
    return forcedOffline;
}

bool isOnThisMachine(const std::string& url) {
    return isLoopback(hostOf(url));
}

bool canReach(const std::string& url) {
    if (forcedOffline) return false;
    return isOnThisMachine(url) || isConnected();
}

} // namespace engine
