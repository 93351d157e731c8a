#include "app/scene_registry.h"

#include "app/constants.h"
#include "game/deal_preview.h"
#include "screens/declare_offline.h"

#include "engine/scene/scene.h"

void registerScenes() {
    engine::scenes().registerScene(SCENE_DEAL_PREVIEW,
                                   [] { return std::make_unique<DealPreview>(); });
    engine::scenes().registerScene(SCENE_DECLARE_OFFLINE,
                                   [] { return std::make_unique<DeclareOffline>(); });
}
