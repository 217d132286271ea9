#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/platform/Assets.h"

namespace engine {

// Keyed tracks on an object and its children, and events at set times. Shared between
// animators as std::shared_ptr<const AnimationClip>; built with ClipBuilder.
struct AnimationClip {
    // Position, Rotation, Scale and Color interpolate linearly; Sprite and Active step.
    enum class Property { Sprite, Position, Rotation, Scale, Color, Active };

    struct Key {
        float time = 0;
        // Position and Scale: x, y, z; Rotation: z degrees; Color: r, g, b, a; Active: 0 or 1.
        std::array<float, 4> value{};
        AssetId sprite = 0;
    };

    struct Track {
        std::string path;  // child path from the animator's object: "" itself, "a/b" nested
        Property property = Property::Position;
        std::vector<Key> keys;  // sorted by time
    };

    // Raised through GameObject::SendAnimationEvent when playback passes its time.
    struct Event {
        float time = 0;
        std::string function;
        std::string argument;
    };

    std::string name;
    float length = 0;  // seconds
    bool loop = false;
    std::vector<Track> tracks;
    std::vector<Event> events;  // sorted by time
};

}  // namespace engine
