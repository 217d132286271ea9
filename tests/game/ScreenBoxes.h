#pragma once
// What a drawn frame shows, piece by piece: each label, picture and control of the frame with
// the box its ink covers in window pixels, found by drawing that piece alone, once on black and
// once on white, and keeping the pixels it covers more than half.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "backends/headless/HeadlessRenderDevice.h"
#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"

namespace testing_support {

struct Box {
    float left = 0, top = 0, right = 0, bottom = 0;  // window pixels, top-left origin
    bool Empty() const { return right <= left || bottom <= top; }
    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
    // Overlap of more than `slack` pixels each way.
    bool Overlaps(const Box& o, float slack = 1) const {
        return std::min(right, o.right) - std::max(left, o.left) > slack &&
               std::min(bottom, o.bottom) - std::max(top, o.top) > slack;
    }
    bool Inside(const Box& o, float slack = 1) const {
        return left >= o.left - slack && right <= o.right + slack && top >= o.top - slack &&
               bottom <= o.bottom + slack;
    }
};

// One piece of the frame.
struct Piece {
    std::string path;  // names from the root object, "MenuCanvas/MenuGroup/PlayArea/PlayButton"
    const engine::GameObject* object = nullptr;
    Box ink;
    std::size_t order = 0;  // its place in the frame's draw list
    const engine::TextLabel* label = nullptr;
    bool control = false;  // a pointer target: a button's face
};

inline std::string PathOf(const engine::GameObject& go) {
    std::string path = go.name();
    for (const engine::Transform* t = go.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

inline bool IsAncestor(const engine::GameObject& maybe, const engine::GameObject& of) {
    for (const engine::Transform* t = of.transform().parent(); t; t = t->parent())
        if (&t->gameObject() == &maybe) return true;
    return false;
}

class InkMeter {
public:
    explicit InkMeter(engine::Vec2 window) : window_(window), device_(window) {}

    // The ink of `command` drawn alone in `viewport`; empty when it leaves nothing there.
    Box Ink(const engine::DrawCommand& command, const engine::Rect& viewport) {
        const Key key{command.texture,
                      command.x,
                      command.y,
                      command.w,
                      command.h,
                      command.rotation,
                      command.slice.x,
                      command.slice.y,
                      command.fontSize,
                      command.minFontSize,
                      command.outlineWidth,
                      command.color.a,
                      viewport.y,
                      command.text ? *command.text : std::string()};
        if (auto found = cache_.find(key); found != cache_.end()) return found->second;
        engine::DrawList on;
        on.viewport = viewport;
        on.commands.push_back(command);
        on.clear = engine::Color::Black();
        engine::SurfacePtr black = device_.Render(on);
        on.clear = engine::Color::White();
        engine::SurfacePtr white = device_.Render(on);
        Box box{window_.x, window_.y, 0, 0};
        if (black && white) {
            // The bars around the viewport are black whatever the clear colour.
            const int x0 = std::max(0, static_cast<int>(std::ceil(viewport.x)));
            const int y0 = std::max(0, static_cast<int>(std::ceil(viewport.y)));
            const int x1 = std::min(black->w, static_cast<int>(viewport.x + viewport.w));
            const int y1 = std::min(black->h, static_cast<int>(viewport.y + viewport.h));
            for (int y = y0; y < y1; ++y) {
                const auto* b = static_cast<const std::uint32_t*>(black->pixels) + y * (black->pitch / 4);
                const auto* w = static_cast<const std::uint32_t*>(white->pixels) + y * (white->pitch / 4);
                for (int x = x0; x < x1; ++x) {
                    // Over white a piece of coverage a darkens each channel by (1 - a) of the way.
                    int spread = 0;
                    for (int shift : {0, 8, 16})
                        spread = std::max(spread, static_cast<int>((w[x] >> shift) & 0xff) -
                                                      static_cast<int>((b[x] >> shift) & 0xff));
                    if (spread > 127) continue;
                    box.left = std::min(box.left, static_cast<float>(x));
                    box.top = std::min(box.top, static_cast<float>(y));
                    box.right = std::max(box.right, static_cast<float>(x + 1));
                    box.bottom = std::max(box.bottom, static_cast<float>(y + 1));
                }
            }
        }
        if (box.Empty()) box = {};
        cache_.emplace(key, box);
        return box;
    }

private:
    using Key = std::tuple<engine::AssetId, float, float, float, float, float, float, float, float, float,
                           float, float, float, std::string>;
    engine::Vec2 window_;
    engine::HeadlessRenderDevice device_;
    std::map<Key, Box> cache_;
};

// The pieces of the engine's last frame that belong to active labels, images and world sprites.
inline std::vector<Piece> Pieces(engine::Engine& engine, InkMeter& meter) {
    const engine::DrawList& frame = engine.render().frame();
    const engine::RenderSystem& render = engine.render();
    std::vector<Piece> pieces;
    std::vector<bool> taken(frame.commands.size(), false);
    auto claim = [&](const engine::GameObject& go, std::optional<std::size_t> index, bool control,
                     const engine::TextLabel* label) {
        if (!index) return;
        taken[*index] = true;
        Piece p;
        p.path = PathOf(go);
        p.object = &go;
        p.order = *index;
        p.ink = meter.Ink(frame.commands[*index], frame.viewport);
        p.label = label;
        p.control = control;
        if (!p.ink.Empty()) pieces.push_back(std::move(p));
    };
    // The sprite command of `texture` nearest `centre`, within a pixel and a half.
    auto nearest = [&](engine::AssetId texture, engine::Vec2 centre) -> std::optional<std::size_t> {
        std::optional<std::size_t> best;
        float bestDistance = 1.5f;
        for (std::size_t i = 0; i < frame.commands.size(); ++i) {
            const engine::DrawCommand& c = frame.commands[i];
            if (taken[i] || c.kind != engine::DrawCommand::Kind::Sprite || c.texture != texture) continue;
            const float d = std::hypot(c.x - centre.x, c.y - centre.y);
            if (d <= bestDistance) bestDistance = d, best = i;
        }
        return best;
    };
    const engine::Camera* camera = render.mainCamera();
    for (engine::GameObject* object : engine.world.Objects()) {
        engine::GameObject& go = *object;
        if (go.destroyed() || !go.activeInHierarchy()) continue;
        if (auto* label = go.GetComponent<engine::TextLabel>(); label && label->enabled()) {
            for (std::size_t i = 0; i < frame.commands.size(); ++i)
                if (frame.commands[i].kind == engine::DrawCommand::Kind::Text &&
                    frame.commands[i].text == &label->text)
                    claim(go, i, false, label);
        }
        if (auto* image = go.GetComponent<engine::Image>(); image && image->enabled() && image->sprite) {
            const engine::Vec3 at = go.transform().position();
            claim(go, nearest(image->sprite, render.CanvasToWindow({at.x, at.y})), image->raycastTarget,
                  nullptr);
        }
        if (auto* sprite = go.GetComponent<engine::SpriteRenderer>();
            sprite && sprite->enabled() && sprite->sprite && camera) {
            const engine::Vec3 screen = camera->WorldToScreenPoint(go.transform().position());
            claim(go, nearest(sprite->sprite, {screen.x, engine.backend.WindowSize().y - screen.y}), false,
                  nullptr);
        }
    }
    return pieces;
}

}  // namespace testing_support
