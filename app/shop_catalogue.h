#pragma once
// The shop catalogue: the table backgrounds and the ad-free item with their built-in values.

#include "storage/mirrors.h"

void defineShopCatalogue();
// The shop entry of the table background the player chose (info[INFO_BACKGROUND]); the green
// casino for a value that names no entry.
int chosenTableEntry();
// That entry: its picture, tints and card back.
const ShopItem& chosenTable();
