#pragma once
// Makes every screen known to the scene manager by its scene name.

void registerScenes();
