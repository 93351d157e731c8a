#include "app/globals.h"

Mirror<int> settings;
Mirror<int> info;
Mirror<std::string> online;
Mirror<ShopItem> shopSettings;
Mirror<Achievement> achievements;

std::optional<std::string> type_current;
std::optional<bool> world;
