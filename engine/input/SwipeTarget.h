#pragma once
#include "engine/object/Component.h"

namespace engine {

// Marks an object that the direction commands (Up, Left, Right) swipe when no control on the
// screen answers them: a press on its collider, a drag in that direction over a few frames and
// a release, the pointer events a finger's swipe gives.
class SwipeTarget : public ComponentOf<SwipeTarget> {};

}  // namespace engine
