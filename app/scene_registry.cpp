/*
 * Ties scene names to functions that build the scenes, so no scene is constructed at registration.
 * Each call of such a function makes a new object and passes its ownership to the caller, so
 * member values do not carry over from an earlier one.
 */
#include "app/scene_registry.h"

#include "app/constants.h"
#include "game/deal_preview.h"
#include "screens/backgrounds.h"
#include "screens/declare_offline.h"
#include "screens/game_screen.h"

#include "engine/scene/scene.h"

void registerScenes() {
    // The dealing start screen stands in for the main menu until that exists.
    engine::scenes().registerScene(SCENE_MAIN_MENU, [] { return std::make_unique<DealPreview>(); });
    engine::scenes().registerScene(SCENE_GAME, [] { return std::make_unique<GameScreen>(); });
    engine::scenes().registerScene(SCENE_DECLARE_OFFLINE,
                                   [] { return std::make_unique<DeclareOffline>(); });
    engine::scenes().registerScene(SCENE_BACKGROUNDS,
                                   [] { return std::make_unique<Backgrounds>(); });
    engine::scenes().registerScene(SCENE_DUMMY, [] { return std::make_unique<Dummy>(); });
}
