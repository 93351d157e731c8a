#include "startup/scene_registry.h"

#include "accounts/choose_country.h"
#include "accounts/create_account.h"
#include "accounts/login_form.h"
#include "accounts/login_menus.h"
#include "accounts/online_me.h"
#include "app/constants.h"
#include "screens/backgrounds.h"
#include "screens/challenge_mode.h"
#include "screens/declare_offline.h"
#include "screens/declare_winner.h"
#include "screens/game_screen.h"
#include "screens/help.h"
#include "screens/leaderboard.h"
#include "screens/main_menu.h"
#include "screens/settings_screen.h"
#include "screens/social.h"
#include "screens/statistics_screen.h"

#include "engine/scene/scene.h"

void registerScenes() {
    engine::scenes().registerScene(SCENE_MAIN_MENU, [] { return std::make_unique<MainMenu>(); });
    engine::scenes().registerScene(SCENE_GAME, [] { return std::make_unique<GameScreen>(); });
    engine::scenes().registerScene(SCENE_CHALLENGE_MODE,
                                   [] { return std::make_unique<ChallengeMode>(); });
    engine::scenes().registerScene(SCENE_DECLARE_WINNER,
                                   [] { return std::make_unique<DeclareWinner>(); });
    engine::scenes().registerScene(SCENE_DECLARE_OFFLINE,
                                   [] { return std::make_unique<DeclareOffline>(); });
    engine::scenes().registerScene(SCENE_LEADERBOARD,
                                   [] { return std::make_unique<Leaderboard>(); });
    engine::scenes().registerScene(SCENE_LOGIN_MENU, [] { return std::make_unique<LoginMenu>(); });
    engine::scenes().registerScene(SCENE_LOGIN_CUSTOM,
                                   [] { return std::make_unique<LoginCustom>(); });
    engine::scenes().registerScene(SCENE_LOGIN, [] { return std::make_unique<Login>(); });
    engine::scenes().registerScene(SCENE_CREATE_ACCOUNT,
                                   [] { return std::make_unique<CreateAccount>(); });
    engine::scenes().registerScene(SCENE_CHOOSE_COUNTRY,
                                   [] { return std::make_unique<ChooseCountry>(); });
    engine::scenes().registerScene(SCENE_ONLINE_ME, [] { return std::make_unique<OnlineMe>(); });
    engine::scenes().registerScene(SCENE_SETTINGS,
                                   [] { return std::make_unique<SettingsScreen>(); });
    engine::scenes().registerScene(SCENE_STATISTICS,
                                   [] { return std::make_unique<StatisticsScreen>(); });
    engine::scenes().registerScene(SCENE_HELP, [] { return std::make_unique<Help>(); });
    engine::scenes().registerScene(SCENE_BACKGROUNDS,
                                   [] { return std::make_unique<Backgrounds>(); });
    engine::scenes().registerScene(SCENE_DUMMY, [] { return std::make_unique<Dummy>(); });
    engine::scenes().registerScene(SCENE_SOCIAL, [] { return std::make_unique<Social>(); });
}
