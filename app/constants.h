#pragma once
// Scene names, transition kinds, store ids, touch constants and the game's fixed texts and images.

#include "engine/display/display.h"
#include "engine/scene/scene.h"

#include <string>

// Scene names.
inline const std::string SCENE_MAIN_MENU = "mainMenu";
inline const std::string SCENE_GAME = "game";
inline const std::string SCENE_CHALLENGE_MODE = "challengeMode";
inline const std::string SCENE_DECLARE_WINNER = "declareWinner";
inline const std::string SCENE_DECLARE_OFFLINE = "declareOffline";
inline const std::string SCENE_LEADERBOARD = "leaderboard";
inline const std::string SCENE_LOGIN_MENU = "loginMenu";
inline const std::string SCENE_LOGIN_CUSTOM = "loginCustom";
inline const std::string SCENE_LOGIN = "login";
inline const std::string SCENE_CREATE_ACCOUNT = "createAccount";
inline const std::string SCENE_ONLINE_ME = "onlineMe";
inline const std::string SCENE_CHOOSE_COUNTRY = "chooseCountry";
inline const std::string SCENE_SETTINGS = "settings";
inline const std::string SCENE_STATISTICS = "statistics";
inline const std::string SCENE_BACKGROUNDS = "backgrounds";
inline const std::string SCENE_DUMMY = "dummy";
inline const std::string SCENE_HELP = "help";
inline const std::string SCENE_SOCIAL = "social";

// Transition kinds.
constexpr engine::Transition ANIM_FADE = engine::Transition::Fade;
// These are other names for the engine's own enumerators, so they go straight into the options of
// gotoScene without a conversion.
constexpr engine::Transition ANIM_SLIDE_LEFT = engine::Transition::SlideLeft;
constexpr engine::Transition ANIM_SLIDE_RIGHT = engine::Transition::SlideRight;
constexpr engine::Transition ANIM_SLIDE_DOWN = engine::Transition::SlideDown;
constexpr engine::Transition ANIM_SLIDE_UP = engine::Transition::SlideUp;
constexpr engine::Transition ANIM_ZOOM_OUT_IN_FADE = engine::Transition::ZoomOutInFade;

// Store ids.
constexpr int STORE_GOOGLE_PLAY = 1;
// The setting "store" is text, "1" by default, so it has to become a number before it is compared
// with these. Settings files may hold such a number, so renumbering would change what they mean.
constexpr int STORE_SLIDE_ME = 2;
constexpr int STORE_TSTORE = 3;
constexpr int STORE_APPLE = 4;
constexpr int STORE_BLACKBERRY = 5;
constexpr int STORE_SAMSUNG = 6;
constexpr int STORE_AMAZON = 7;

// Touch constants: the phases every touch handler compares against.
constexpr engine::TouchPhase BEGAN = engine::TouchPhase::Began;
constexpr engine::TouchPhase MOVED = engine::TouchPhase::Moved;
constexpr engine::TouchPhase ENDED = engine::TouchPhase::Ended;
constexpr engine::TouchPhase CANCELLED = engine::TouchPhase::Cancelled;
// This one is text, unlike the phases around it, and can't be compared with a TouchPhase.
inline const std::string TOUCH = "touch";
// The same value as ENDED, so a switch can't have a case for both. A cancelled touch doesn't match
// it.
constexpr engine::TouchPhase RELEASE = engine::TouchPhase::Ended;

// Fixed texts.
inline const std::string KELDA = "Brindle Freecell Solitaire";
inline const std::string HELP = "Help";
inline const std::string SHOP = "Shop";
inline const std::string PLAY_CHALLENGE = "Online challenge";
inline const std::string CHALLENGE_RESULT = "Challenge result";
inline const std::string LOGIN = "LOGIN";
inline const std::string UNLOCKED = "Unlocked";
inline const std::string YES = "Yes";
inline const std::string NETWORK_ERROR = "Network error!";
inline const std::string NO_NET = "No internet connection";
inline const std::string TRY_AGAIN = "Please try again.";
inline const std::string LOGGING_IN = "LOGGING IN...";
inline const std::string INFOS = "Info";
inline const std::string MSGBOX = "msgbox";
// Counting starts at 1, so a state of 0 is neither playing nor over.
constexpr int P_PLAYING = 1;
constexpr int P_GAME_OVER = 2;
// The dot belongs to the text: "card" + PNG gives "card.png".
inline const std::string PNG = ".png";
inline const std::string JPG = ".jpg";
// These short names, like OK, ERROR and INFO below, are in the global namespace. A file that
// includes them can't declare another global variable of the same name, and a local one hides
// them.
inline const std::string LEFT = "left";
inline const std::string RIGHT = "right";
inline const std::string CENTER = "center";
inline const std::string CAPTION = "caption";
// Spelled out with its ending, so a change to JPG doesn't affect it.
inline const std::string PHOTO_FILENAME = "tolmphoto.jpg";

// Captions whose texts are ours.
inline const std::string OK = "OK";
inline const std::string NO = "No";
inline const std::string ERROR = "Error";
inline const std::string INFO = "Info";
inline const std::string CONNECTING = "CONNECTING...";
inline const std::string DISCONNECTED = "Disconnected";
inline const std::string LEADERBOARD = "Leaderboards";
inline const std::string CHALLENGE = "Challenge";
inline const std::string BUY_ITEM = "Buy this item?";
inline const std::string LBL_SETTINGS_MUTE_ALL = "Mute all sounds";
inline const std::string LBL_SETTINGS_MUTE_MUSIC = "Mute music";
inline const std::string LBL_SETTINGS_CARD_PRECISION = "Card precision";
inline const std::string LBL_SETTINGS_WINNABLE_ONLY = "Winnable deals only";
inline const std::string LBL_SETTINGS_UNDO_QUICK_GAMES = "Undo in quick games";

// Images.
inline const std::string BUTTON_FACEBOOK2 = "images/icons/facebook2.png";
inline const std::string BUTTON_CUSTOM = "images/icons/custom.png";
inline const std::string BUTTON_CUSTOM_CREATE = "images/icons/custom.png";
inline const std::string BUTTON_SHARE = "images/icons/share.png";
inline const std::string BUTTON_INFO = "images/icons/info.png";
inline const std::string BUTTON_REMOVE_ADS = "images/icons/removeAds.png";
inline const std::string BUTTON_SETTINGS = "images/icons/settings.png";
inline const std::string BUTTON_ACHIEVEMENTS = "images/icons/achievements.png";
inline const std::string BUTTON_MORE_FREE_GAMES = "images/icons/moreFreeGames.png";
inline const std::string BUTTON_RATE = "images/icons/rate.png";
inline const std::string BUTTON_ONLINE_CHALLENGE = "images/buttons/challenge.png";
inline const std::string BUTTON_QUICK_GAME = "images/buttons/quickGame.png";
inline const std::string BUTTON_DAILY_DEAL = "images/buttons/dailyDeal.png";
inline const std::string BUTTON_BACKGROUNDS = "images/buttons/backgrounds.png";
inline const std::string BUTTON_CHOOSE_SCORE = "images/buttons/chooseScore.png";
inline const std::string BUTTON_CHOOSE_CHALLENGE = "images/buttons/chooseChallenge.png";
inline const std::string BUTTON_CHOOSE_DAILY = "images/buttons/chooseDaily.png";
inline const std::string BUTTON_CHOOSE_LEADERBOARD = "images/buttons/choose.png";
inline const std::string BUTTON_MY_STATISTICS = "MY STATISTICS";
inline const std::string BUTTON_HELP = "HELP";
inline const std::string HEADER = "images/rest/header.png";
inline const std::string INFO2 = "images/icons/info2.png";
inline const std::string BACK_BUTTON = "images/buttons/backButton.png";
inline const std::string BUTTON = "images/buttons/button.png";
// The same file as BACK_BUTTON; a new path has to be entered in both for back buttons to stay
// alike.
inline const std::string BUTTON_BACK = "images/buttons/backButton.png";
inline const std::string FULL_ROUND_BUTTON = "images/buttons/fullRound.png";
inline const std::string HALF_ROUND_BUTTON = "images/buttons/halfRound.png";
inline const std::string MENU_BUTTON = "images/buttons/menuButton.png";
inline const std::string SHOP_BUTTON = "images/buttons/shop.png";
inline const std::string ACHIEVED_ICON = "images/icons/achieved.png";
inline const std::string CHOSEN_ICON = "images/icons/chosen.png";
inline const std::string LOCK_ICON = "images/icons/lock.png";
inline const std::string UNKNOWNPIC = "images/icons/unknown.png";
inline const std::string LEADERBOARDTILE = "images/tables/leaderboardTile.png";

// The widget toolkit's theme and window names.
inline const std::string THEME_1 = "theme_1";
inline const std::string WIN1 = "win1";
