#pragma once
// The row indices of the stored tables and the database's file names.

#include <array>
#include <string>

// Row indices of the SETTINGS table.
constexpr int SETTINGS_MUTE_ALL = 1;
constexpr int SETTINGS_MUTE_MUSIC = 2;
constexpr int SETTINGS_DISPLAY_TIME = 3;
constexpr int SETTINGS_DISPLAY_MOVES = 4;
constexpr int SETTINGS_DISPLAY_POINTS = 5;
constexpr int SETTINGS_CARD_PRECISION = 6;
constexpr int SETTINGS_WINNABLE_ONLY = 7;    // a random quick game is a deal known to be winnable
constexpr int SETTINGS_UNDO_QUICK_GAMES = 8; // a quick game's moves may be taken back
// Where the window stood when last moved, in desktop pixels; a width of 0 is none kept yet.
constexpr int SETTINGS_WINDOW_X = 9;
constexpr int SETTINGS_WINDOW_Y = 10;
constexpr int SETTINGS_WINDOW_WIDTH = 11;
constexpr int SETTINGS_WINDOW_HEIGHT = 12;
constexpr int SETTINGS_WINDOW_FULLSCREEN = 13;
constexpr int SETTINGS_WINDOW_MAXIMISED = 14;
// The SETTINGS table's first filling, row 1 first.
constexpr std::array<int, 14> INITIAL_SETTINGS{0, 0, 0, 0, 0, 70, 1, 1, 0, 0, 0, 0, 0, 0};

// Row indices of the SHOP table; entries past SHOP_UNDERWATER live in memory only.
constexpr int SHOP_AD_FREE = 1;
constexpr int SHOP_CUSTOM_BACKGROUND = 2;
constexpr int SHOP_GREEN_CASINO = 3;
constexpr int SHOP_BLUE_CASINO = 4;
constexpr int SHOP_RED_CASINO = 5;
constexpr int SHOP_SALOON = 6;
constexpr int SHOP_SPACE = 7;
constexpr int SHOP_UNDERWATER = 8;
constexpr int SHOP_CHALLENGE_GAMES = 9;

// Row indices of the INFO table.
constexpr int INFO_ENTER = 1;
constexpr int INFO_BACKGROUND = 2;
constexpr int INFO_COINS = 3;
constexpr int INFO_LAST_ENTER_DATE = 4;
constexpr int INFO_CONSECUTIVE_ENTERS = 5;
constexpr int INFO_ENTER_CASINO = 6;
constexpr int INFO_VERSION = 7;
constexpr int INFO_LAST_DD_ID = 8;
constexpr int INFO_LAST_BANNER_ID = 9;
constexpr int INFO_FLURRY = 10;
constexpr int INFO_FULLSCREEN_IN = 11;
constexpr int INFO_FULLSCREEN_OUT = 12; // the day the other games last stood in for an ad
constexpr int INFO_REFRESH_BANNERS = 13;
constexpr int INFO_RATED = 14;
constexpr int INFO_SHARED_COINS = 15;
constexpr int INFO_POINTS = 16;

// Row indices of the ONLINE table.
constexpr int ONLINE_USERNAME = 1;
constexpr int ONLINE_PASSWORD = 2;
constexpr int ONLINE_AUTOLOGIN = 3;

constexpr int ACHIEVEMENT_COUNT = 14;

// Database file names: the game's own copy in the documents folder and the shipped initial one.
inline const std::string DB_NAME = "freecell.sqlite";
inline const std::string DB_INIT = "freecell_init.sqlite";
