/*
 * Derives the device flags from the reported platform name, model and pixel size. The tests return
 * early, so their order matters, and a device that matches none of them ends up as Android.
 */
#include "app/device.h"

Device device;

namespace {
bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}
} // namespace

Device detectDevice(const DeviceFacts& facts) {
    Device d;
    d.platformName = facts.platformName;
    d.isSimulator = facts.simulator;
    // A simulator skips the desktop names, so it is sorted by the model it reports and not as a
    // desktop computer.
    if (!facts.simulator) {
        // A desktop ends detection at once.
        if (facts.platformName == "Win") {
            d.isWindows = d.isDesktop = true;
            return d;
        }
        if (facts.platformName == "Mac OS X") {
            d.isMac = d.isDesktop = true;
            return d;
        }
        if (facts.platformName == "Linux") {
            d.isDesktop = true;
            return d;
        }
    }
    // Desktops have returned by now and keep isTall false. 1920 / 1080 is about 1.78 and counts as
    // tall, 960 / 640 is exactly 1.5 and does not; a width of 0 never reaches the division.
    d.isTall = facts.pixelWidth > 0 && double(facts.pixelHeight) / facts.pixelWidth > 1.5;
    if (facts.platformName == "WinPhone") {
        d.isWindowsPhone = true;
        return d;
    }
    if (startsWith(facts.model, "iP")) {
        d.isApple = true;
        d.is_iPad = startsWith(facts.model, "iPad");
        return d;
    }
    d.isAndroid = d.isGoogle = true;
    if (facts.model == "Kindle Fire" || facts.model == "WFJWI" || startsWith(facts.model, "KF")) {
        d.isKindleFire = true;
        d.isGoogle = false;
    }
    if (startsWith(facts.model, "Nook") || startsWith(facts.model, "BNRV")) {
        d.isNook = true;
        d.isGoogle = false;
    }
    return d;
}

DeviceFacts thisMachine(int pixelWidth, int pixelHeight) {
    return DeviceFacts{false, "Linux", "PC", pixelWidth, pixelHeight};
}
