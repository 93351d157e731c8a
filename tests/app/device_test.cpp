/*
 * Runs detectDevice over a table of platform names, models and pixel sizes and compares the flags
 * it sets. Each row lists only the flags that differ from a default Device; flags() builds the
 * expected value from them and same() compares it field by field.
 */
#include "app/device.h"

#include <gtest/gtest.h>

namespace {

struct DeviceCase {
    DeviceFacts facts;
    Device expected;
};

// Takes pointers to members, so a row can name flags directly. clear is applied after set, so a
// flag in both lists ends up false.
Device flags(std::initializer_list<bool Device::*> set,
             std::initializer_list<bool Device::*> clear = {}) {
    Device d;
    for (auto f : set)
        d.*f = true;
    for (auto f : clear)
        d.*f = false;
    return d;
}

// The fields are listed by hand: a flag missing here would go unchecked.
bool same(const Device& a, const Device& b) {
    return a.isSimulator == b.isSimulator && a.isWindows == b.isWindows && a.isMac == b.isMac &&
           a.isDesktop == b.isDesktop && a.isWindowsPhone == b.isWindowsPhone &&
           a.isApple == b.isApple && a.is_iPad == b.is_iPad && a.isAndroid == b.isAndroid &&
           a.isGoogle == b.isGoogle && a.isKindleFire == b.isKindleFire && a.isNook == b.isNook &&
           a.isTall == b.isTall && a.isTV == b.isTV;
}

TEST(DeviceFlags, FollowThePlatformNameAndModel) {
    const DeviceCase cases[] = {
        {{false, "iPhone OS", "iPad3,1", 2048, 1536}, flags({&Device::isApple, &Device::is_iPad})},
        {{false, "iPhone OS", "iPhone5,2", 640, 1136}, flags({&Device::isApple, &Device::isTall})},
        {{false, "Android", "KFTT", 800, 1280},
         flags({&Device::isAndroid, &Device::isKindleFire, &Device::isTall})},
        {{false, "Android", "Kindle Fire", 600, 1024},
         flags({&Device::isAndroid, &Device::isKindleFire, &Device::isTall})},
        {{false, "Android", "BNRV200", 600, 800}, flags({&Device::isAndroid, &Device::isNook})},
        {{false, "Android", "Nexus 7", 800, 1000}, flags({&Device::isAndroid, &Device::isGoogle})},
        {{false, "Win", "PC", 1920, 1080}, flags({&Device::isWindows, &Device::isDesktop})},
        {{false, "Mac OS X", "iMac", 2560, 1440}, flags({&Device::isMac, &Device::isDesktop})},
        {{false, "Linux", "PC", 1280, 720}, flags({&Device::isDesktop})},
        {{false, "WinPhone", "Lumia", 480, 800}, flags({&Device::isWindowsPhone, &Device::isTall})},
        // In the simulator the desktop names do not end detection; the model decides.
        {{true, "Mac OS X", "iPad2,1", 768, 1024},
         flags({&Device::isSimulator, &Device::isApple, &Device::is_iPad})},
    };
    // isTall follows the shape: 800 x 1280 (1.6) is tall, 800 x 1000 (1.25) is not, nor is the
    // landscape 1920 x 1080. No row names isTV, yet each result must have it, so it is true by
    // default.
    for (const auto& c : cases) {
        Device d = detectDevice(c.facts);
        EXPECT_TRUE(same(d, c.expected)) << c.facts.platformName << " / " << c.facts.model;
        EXPECT_TRUE(d.isTV);
    }
}

} // namespace
