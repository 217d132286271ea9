#pragma once
#include "engine/object/SceneManager.h"

namespace scenes {

// The scene that stays loaded: boot controller with the prices, save record, scene loader
// with its cover, ads and analytics, the logo and the opening.
engine::SceneDefinition BootScene();
// The world of a run (camera, room, table, characters, object templates) and the HUD with
// its pause and result windows.
engine::SceneDefinition GameScene();
// The sound manager, and the menu group: bank, character selection, play and ATM, tutorial,
// collection and settings.
engine::SceneDefinition MenuScene();
// The developer's scene: DebugSystem beside the log console and the FPS graph.
engine::SceneDefinition DebugScene();
// A frame-rate meter under load: dissolving sprites and one extra camera render a frame.
engine::SceneDefinition StressScene();

}  // namespace scenes
