// The room's edges on real frames of the shipped scenes: the room reaches past the view by
// more than the camera's shake, and a falling object's shadow stays on the table under it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/game/RunFixture.h"

namespace {

using game_test::RunFixture;
using game_test::RunOptions;

const engine::AssetId kShadow = engine::Assets::Id("sprites/game/shadow.svg");

std::vector<engine::DrawCommand> Shadows(RunFixture& f) {
    std::vector<engine::DrawCommand> found;
    for (const engine::DrawCommand& c : f.w.engine->render().frame().commands)
        if (c.kind == engine::DrawCommand::Kind::Sprite && c.texture == kShadow) found.push_back(c);
    return found;
}

}  // namespace

TEST(RoomEdges, TheRoomReachesPastTheViewByMoreThanTheShake) {
    RunFixture f;
    const auto* room = f.w.world().Find("Background")->GetComponent<engine::SpriteRenderer>();
    ASSERT_TRUE(room && f.gm->camShake);
    const float shake = f.gm->camShake->shake.strength;
    const engine::Vec3 centre = room->transform().position();
    const engine::Vec3 scale = room->transform().localScale;
    const float halfHeight = f.camera->orthographicSize;
    const float halfWidth =
        halfHeight * engine::RenderSystem::kCanvasWidth / engine::RenderSystem::kCanvasHeight;
    const engine::Vec3 eye = f.camera->transform().position();
    EXPECT_LE(centre.x - room->size.x * scale.x / 2, eye.x - halfWidth - shake);
    EXPECT_GE(centre.x + room->size.x * scale.x / 2, eye.x + halfWidth + shake);
    EXPECT_LE(centre.y - room->size.y * scale.y / 2, eye.y - halfHeight - shake);
    EXPECT_GE(centre.y + room->size.y * scale.y / 2, eye.y + halfHeight + shake);
}

TEST(RoomEdges, AFallingObjectsShadowStaysOnTheTableGrowingAndDarkeningAsItNears) {
    RunFixture f(RunOptions{.drinksOnly = true});
    f.StartRun();
    // Falling: one shadow, always at the table's height, never smaller nor fainter than before.
    std::vector<engine::DrawCommand> seen;
    while (f.Current()->transform().position().y > f.RestPoint().y + 1e-3f) {
        const auto shadows = Shadows(f);
        ASSERT_EQ(shadows.size(), 1u);
        seen.push_back(shadows[0]);
        f.w.Frames(1);
    }
    const auto landed = Shadows(f);
    ASSERT_EQ(landed.size(), 1u);
    ASSERT_GT(seen.size(), 60u);
    for (const engine::DrawCommand& s : seen) {
        EXPECT_NEAR(s.y, landed[0].y, 0.01f);
        EXPECT_NEAR(s.x, landed[0].x, 0.01f);
    }
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_GE(seen[i].w, seen[i - 1].w);
        EXPECT_GE(seen[i].color.a, seen[i - 1].color.a);
    }
    EXPECT_LT(seen.front().w, landed[0].w * 0.7f);
    EXPECT_LT(seen.front().color.a, landed[0].color.a * 0.6f);
    EXPECT_NEAR(landed[0].color.a, 0.7f, 1e-4f);

    // Lifted by the finger, the object leaves its shadow on the table, smaller and fainter
    // (once the landing's shake of the camera is over).
    f.w.Seconds(0.25);
    const engine::DrawCommand still = Shadows(f).at(0);
    using PointerKind = engine::PointerInput::Kind;
    const engine::Vec2 at = f.WorldToWindow(f.Current()->transform().position());
    f.Queue(PointerKind::Down, at);
    f.Queue(PointerKind::Move, {at.x + 30, at.y - 200});
    f.w.Frames(2);
    const auto lifted = Shadows(f);
    ASSERT_EQ(lifted.size(), 1u);
    EXPECT_NEAR(lifted[0].y, still.y, 0.01f);
    EXPECT_NEAR(lifted[0].x, still.x + 30, 0.5f);
    EXPECT_LT(lifted[0].w, still.w);
    EXPECT_LT(lifted[0].color.a, still.color.a);
}
