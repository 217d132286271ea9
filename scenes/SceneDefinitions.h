#pragma once
#include "engine/object/SceneManager.h"

namespace scenes {

// The scene that stays loaded: boot controller with the prices, save record, sound, ads
// and analytics.
engine::SceneDefinition BootScene();
// The world of a run (camera, room, table, characters, object templates) and the HUD with
// its pause and result windows.
engine::SceneDefinition GameScene();
// The menu group: bank, character selection, play and ATM, tutorial and collection.
engine::SceneDefinition MenuScene();
// The developer's scene: DebugSystem beside the log console and the FPS graph.
engine::SceneDefinition DebugScene();
// A frame-rate meter under load: dissolving sprites and one extra camera render a frame.
engine::SceneDefinition StressScene();

}  // namespace scenes
