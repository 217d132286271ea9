#pragma once
#include "engine/object/Component.h"

// A component without behaviour that a scene may carry; nothing reads it.
class TinyScreenCapture : public engine::ComponentOf<TinyScreenCapture> {};
