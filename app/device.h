#pragma once
// The device flags, computed once from what the platform reports.

#include <string>

struct Device {
    std::string platformName; // as the platform reports it
    bool isSimulator = false;
    bool isWindows = false, isMac = false, isDesktop = false;
    bool isWindowsPhone = false;
    bool isApple = false, is_iPad = false;
    bool isAndroid = false, isGoogle = false, isKindleFire = false, isNook = false;
    bool isTall = false;
    bool isTV = true;
};

// What the platform reports about itself.
struct DeviceFacts {
    bool simulator = false;
    std::string platformName; // "Win", "Mac OS X", "WinPhone", "Linux", "Android", "iPhone OS"
    std::string model;
    int pixelWidth = 0, pixelHeight = 0;
};

Device detectDevice(const DeviceFacts& facts);
// The facts of the machine this build runs on.
DeviceFacts thisMachine(int pixelWidth, int pixelHeight);

extern Device device;
