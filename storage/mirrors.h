#pragma once
// The global arrays that mirror the database tables row by row: entry k is the row whose ID is k.
// A read fills the entries from the table; a write-back stores the entries that differ from the
// stored rows, all in one transaction, and runs nothing when none differs. Entries without a
// stored row live in memory only.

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
