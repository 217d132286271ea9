/*
 * Joins the parsed script to the running engine, frame by frame. Feed takes the samples due at the
 * engine's unscaled time, converts them to real window pixels and appends them to the platform
 * events, pointer before keys. Names are looked up in the world at that moment, so a tap follows
 * an object that has moved. The first tap without a target ends the feeding for good.
 */
#include "app/ScriptFeeder.h"

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/platform/TextExcerpt.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/RenderSystem.h"

namespace {

// The active object at PATH: a name, or "Parent/Child/..." below the first active Parent.
engine::GameObject* FindActive(const engine::World& world, std::string_view path) {
    // Without a slash, substr(0, npos) is the whole path and the root is the answer; a child found
    // below it gets its own active check.
    const std::size_t slash = path.find('/');
    engine::GameObject* root = world.Find(path.substr(0, slash));
    if (!root || slash == std::string_view::npos) return root;
    engine::Transform* found = root->transform().Find(path.substr(slash + 1));
    return found && found->gameObject().activeInHierarchy() ? &found->gameObject() : nullptr;
}

// Window pixels (top-left origin) of the object's centre: on its canvas, or through the main camera.
std::optional<engine::Vec2> CentreOf(engine::Engine& engine, const engine::GameObject& go) {
    const engine::Vec3 at = go.transform().position();
    // A canvas on the object itself or on any ancestor decides which conversion applies.
    for (const engine::Transform* t = &go.transform(); t; t = t->parent())
        if (t->gameObject().GetComponent<engine::Canvas>())
            return engine.render().CanvasToWindow({at.x, at.y});
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return std::nullopt;
    const engine::Vec3 screen = camera->WorldToScreenPoint(at);
    // Flips y to a top-left origin: in a window 896 high, 100 becomes 796.
    return engine::Vec2{screen.x, engine.backend.WindowSize().y - screen.y};
}

}  // namespace

void ScriptFeeder::Feed(engine::Engine& engine, engine::PlatformEvents& events) {
    if (failure_) return;
    // Advance appends, so last frame's samples must go first.
    frame_.pointer.clear();
    frame_.keys.clear();
    script_.Advance(engine.time.unscaledTotal, frame_);
    const engine::Vec2 window = engine.backend.WindowSize();
    const float sx = window.x / ScriptedInput::kWidth;
    const float sy = window.y / ScriptedInput::kHeight;
    for (const PointerSample& s : frame_.pointer) {
        if (s.kind == PointerSample::Kind::Tap) {
            const engine::GameObject* target = FindActive(engine.world, s.target);
            const std::optional<engine::Vec2> centre = target ? CentreOf(engine, *target) : std::nullopt;
            if (!centre) {
                failure_ = fmt::format("{}: no active object named '{}' to tap at {:.3f} s", s.line,
                                       engine::TextExcerpt(s.target), engine.time.unscaledTotal);
                return;
            }
            // The centre is already in window pixels, so sx and sy are not applied.
            events.pointer.push_back({engine::PointerInput::Kind::Down, *centre});
            events.pointer.push_back({engine::PointerInput::Kind::Up, *centre});
            continue;
        }
        engine::PointerInput input{engine::PointerInput::Kind::Move, {s.x * sx, s.y * sy}};
        if (s.kind == PointerSample::Kind::Down) input.kind = engine::PointerInput::Kind::Down;
        if (s.kind == PointerSample::Kind::Up) input.kind = engine::PointerInput::Kind::Up;
        events.pointer.push_back(input);
    }
    for (engine::ButtonInput& key : frame_.keys) events.buttons.push_back(std::move(key));
}
