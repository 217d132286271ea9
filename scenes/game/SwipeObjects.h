#pragma once
#include <vector>

#include "engine/object/Ref.h"
#include "engine/object/World.h"

class ObjectComponent;

namespace scenes::game {

// The object templates the drop routine copies.
struct SwipeTemplates {
    engine::Ref<ObjectComponent> drink;
    std::vector<engine::Ref<ObjectComponent>> player01, player02, player03;
};

// The name of the inactive holder of every template. A template is itself active under
// it: inactive in the scene (never drawn, touched or started, never moved), while the
// copies the drop routine makes without a parent are active from the moment they exist.
inline constexpr const char* kTemplateHolder = "ObjectTemplates";

// The drink and the garbage templates, each with its sprite, a soft shadow and a box
// collider fitted to its art, under the inactive holder out of view.
SwipeTemplates MakeSwipeTemplates(engine::World& world);

}  // namespace scenes::game
