#pragma once
// The records every module shares. They are created at start-up and live for the whole run.

#include "app/mirror.h"

#include <optional>
#include <string>

// One entry of the shop catalogue; only `value` is stored.
struct ShopItem {
    std::string name;
    int price = 0;
    int value = 0;
    std::string picture;
    std::string backPicture;
    int r = 255, g = 255, b = 255;
    int sR = 255, sG = 255, sB = 255;
    int bg = 1;
};

struct Achievement {
    int value = 0;
    int seen = 0;
};

extern Mirror<int> settings;
extern Mirror<int> info;
extern Mirror<std::string> online;
extern Mirror<ShopItem> shopSettings;
extern Mirror<Achievement> achievements;

// Copies of the saved-data file's keys; unset while absent.
extern std::optional<std::string> type_current;
extern std::optional<bool> world;
