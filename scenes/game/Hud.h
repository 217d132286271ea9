#pragma once
#include "engine/object/World.h"

class GameUI;
class GameUI_End;
class GameUI_Pause;
namespace engine {
class Image;
}

namespace scenes::game {

// The HUD canvas: the group that slides in for a run, with the run's money, the pause
// control, one dim backdrop shared by both windows, the pause window and the result window.
GameUI& MakeHud(engine::World& world);

// The pause window (inactive) under `group`, dimmed by `backdrop`.
GameUI_Pause& MakePauseWindow(engine::World& world, engine::Transform& group, engine::Image& backdrop);
// The result window (inactive) under `group`, dimmed by `backdrop`.
GameUI_End& MakeResultWindow(engine::World& world, engine::Transform& group, engine::Image& backdrop);

}  // namespace scenes::game
