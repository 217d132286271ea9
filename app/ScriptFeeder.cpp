#include "app/ScriptFeeder.h"

void ScriptFeeder::Feed(double unscaledTime, engine::Vec2 windowSize, engine::PlatformEvents& events) {
    frame_.pointer.clear();
    frame_.keys.clear();
    script_.Advance(unscaledTime, frame_);
    const float sx = windowSize.x / ScriptedInput::kWidth;
    const float sy = windowSize.y / ScriptedInput::kHeight;
    for (const PointerSample& s : frame_.pointer) {
        engine::PointerInput input{engine::PointerInput::Kind::Move, {s.x * sx, s.y * sy}};
        if (s.kind == PointerSample::Kind::Down) input.kind = engine::PointerInput::Kind::Down;
        if (s.kind == PointerSample::Kind::Up) input.kind = engine::PointerInput::Kind::Up;
        events.pointer.push_back(input);
    }
    for (std::string& key : frame_.keys) events.keys.push_back(std::move(key));
}
