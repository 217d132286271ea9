/*
 * Collects keys and events into one clip and keeps both sorted by time, which playback relies on
 * when it searches keys and stops at the first later event. The typed methods pack their values
 * into the common key form and pass them to Key, which finds or starts the track. Build hands out
 * a copy, so later changes to the builder do not reach clips already shared.
 */
#include "engine/anim/ClipBuilder.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {
using Property = AnimationClip::Property;
}

ClipBuilder::ClipBuilder(std::string name, float length, bool loop) {
    clip_.name = std::move(name);
    // A negative length becomes 0. Events later than the length are kept but never raised.
    clip_.length = std::max(length, 0.0f);
    clip_.loop = loop;
}

ClipBuilder& ClipBuilder::Loop(bool loop) {
    clip_.loop = loop;
    return *this;
}

ClipBuilder& ClipBuilder::Key(const std::string& path, Property property, AnimationClip::Key key) {
    auto track = std::find_if(clip_.tracks.begin(), clip_.tracks.end(), [&](const AnimationClip::Track& t) {
        return t.path == path && t.property == property;
    });
    if (track == clip_.tracks.end()) {
        clip_.tracks.push_back({path, property, {}});
        // push_back may have moved the tracks, so the old iterator cannot be used.
        track = clip_.tracks.end() - 1;
    }
    // Stable: of two keys at one time the later given wins when sampling steps.
    const auto at = std::upper_bound(track->keys.begin(), track->keys.end(), key.time,
                                     [](float time, const AnimationClip::Key& k) { return time < k.time; });
    // For linear properties two keys at one time make a jump: values 0 and 5 at 1 s lead up to 0
    // and go on from 5.
    track->keys.insert(at, key);
    return *this;
}

ClipBuilder& ClipBuilder::Sprite(const std::string& path, float time, AssetId sprite) {
    return Key(path, Property::Sprite, {time, {}, sprite});
}

ClipBuilder& ClipBuilder::Position(const std::string& path, float time, Vec3 local) {
    return Key(path, Property::Position, {time, {local.x, local.y, local.z, 0}, 0});
}

ClipBuilder& ClipBuilder::Rotation(const std::string& path, float time, float degrees) {
    return Key(path, Property::Rotation, {time, {degrees, 0, 0, 0}, 0});
}

ClipBuilder& ClipBuilder::Scale(const std::string& path, float time, Vec3 local) {
    return Key(path, Property::Scale, {time, {local.x, local.y, local.z, 0}, 0});
}

ClipBuilder& ClipBuilder::Color(const std::string& path, float time, engine::Color color) {
    return Key(path, Property::Color, {time, {color.r, color.g, color.b, color.a}, 0});
}

ClipBuilder& ClipBuilder::Active(const std::string& path, float time, bool active) {
    return Key(path, Property::Active, {time, {active ? 1.0f : 0.0f, 0, 0, 0}, 0});
}

ClipBuilder& ClipBuilder::Event(float time, std::string function, std::string argument) {
    const auto at = std::upper_bound(clip_.events.begin(), clip_.events.end(), time,
                                     [](float t, const AnimationClip::Event& e) { return t < e.time; });
    // Placed behind events of the same time, so these are raised in the order given.
    clip_.events.insert(at, {time, std::move(function), std::move(argument)});
    return *this;
}

std::shared_ptr<const AnimationClip> ClipBuilder::Build() const {
    return std::make_shared<const AnimationClip>(clip_);
}

}  // namespace engine
