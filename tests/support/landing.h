#pragma once
// Stands in for a screen that is not part of a test: it only remembers what it was given.

#include "engine/scene/scene.h"

struct Landing : engine::Scene {
    static inline engine::SceneParams given;
    void create(engine::Group&, const engine::SceneParams& params) override { given = params; }
};
