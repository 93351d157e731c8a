#include "app/scene_registry.h"

#include "game/deal_preview.h"

#include "engine/scene/scene.h"

void registerScenes() {
    engine::scenes().registerScene(SCENE_DEAL_PREVIEW,
                                   [] { return std::make_unique<DealPreview>(); });
}
