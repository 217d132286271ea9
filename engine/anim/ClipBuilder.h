#pragma once
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/math/Vector.h"

namespace engine {

// Builds an AnimationClip so that scenes read as a list of keys:
//   ClipBuilder("Succ_Drink", 1.0f).Sprite("Body", 0, idle).Sprite("Body", 0.1f, drink)
//       .Event(1.0f, "OnComplete", "Succ_Drink").Build()
// Keys may be given in any order; keys of one path and property form one track.
class ClipBuilder {
public:
    ClipBuilder(std::string name, float length, bool loop = false);

    ClipBuilder& Loop(bool loop = true);
    ClipBuilder& Sprite(const std::string& path, float time, AssetId sprite);
    // Local position.
    ClipBuilder& Position(const std::string& path, float time, Vec3 local);
    // Local rotation about z, degrees.
    ClipBuilder& Rotation(const std::string& path, float time, float degrees);
    // Local scale.
    ClipBuilder& Scale(const std::string& path, float time, Vec3 local);
    // The target's Graphic colour.
    ClipBuilder& Color(const std::string& path, float time, engine::Color color);
    ClipBuilder& Active(const std::string& path, float time, bool active);
    ClipBuilder& Event(float time, std::string function, std::string argument = {});

    // The finished clip; the builder may be reused afterwards to build variants.
    std::shared_ptr<const AnimationClip> Build() const;

private:
    ClipBuilder& Key(const std::string& path, AnimationClip::Property property, AnimationClip::Key key);

    AnimationClip clip_;
};

}  // namespace engine
