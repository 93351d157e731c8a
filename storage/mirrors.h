#pragma once
// The global arrays that mirror the database tables row by row: entry k is the row whose ID is k.
// A read fills the entries from the table; a write-back stores the entries that differ from the
// stored rows, all in one transaction, and runs nothing when none differs. Entries without a
// stored row live in memory only.

#include "storage/mirror.h"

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

void readSettings();
void readShop();
void readInfo();
void readOnline();
void readAchievements();

void updateSettings();
void updateShop();
void updateShopSettings();
void updateInfo();
void updateOnline();
void updateAchievements();
