/*
 * Checks what labels, images, sprites and materials put into the render system's draw list. The
 * tests build a headless world, set fields on a component, run frames, then look up the resulting
 * command in render.frame() by kind and colour, so the colour of each graphic doubles as its
 * search key. Expected sizes are the authored ones times canvasScale() under a canvas, or times
 * the camera's pixelsPerUnit() in the world. Component changes show up in the commands only after
 * another frame has run, which is why a lookup follows a Frames call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/LogCapture.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {

// Returns the first match in draw order, or null when nothing was drawn in that colour. The
// pointer refers into the frame's own command list, so look the command up again after running a
// frame.
const DrawCommand* FirstOf(const RenderSystem& render, DrawCommand::Kind kind, Color color) {
    for (const DrawCommand& c : render.frame().commands)
        if (c.kind == kind && c.color == color) return &c;
    return nullptr;
}

// Gives a parent that puts its children in canvas space. The object belongs to the world, so the
// reference must not outlive it.
Transform& AddCanvasTransform(HeadlessWorld& w) {
    GameObject& go = w.world().CreateObject("Canvas");
    go.AddComponent<Canvas>();
    return go.transform();
}

}  // namespace

TEST(TextLabel, TextChangingEveryFrameReusesItsStringAndTheFrame) {
    HeadlessWorld w;
    w.backend->SetWindowSize({414, 896});
    GameObject& go = w.world().CreateObject("score", &AddCanvasTransform(w));
    go.transform().localScale = {1.5f, 1.5f, 1};
    TextLabel& label = go.AddComponent<TextLabel>();
    label.color = Color::Rgb(0xffcc00);
    label.fontSize = 60;
    label.size = {500, 120};
    label.outlineWidth = 4;
    label.align = TextAlign::Right;
    label.bold = true;
    label.SetNumber(100000);
    // Warm-up frames: the string and the command list reach their working size here, before their
    // addresses and capacity are recorded below.
    w.Frames(2);

    RenderSystem& render = w.engine->render();
    const std::size_t capacity = label.text.capacity();
    const char* text = label.text.data();
    const DrawCommand* commands = render.frame().commands.data();
    // Scores run from 100007 to 102100, so the text keeps its six digits and has no cause to
    // outgrow the recorded capacity.
    for (int i = 1; i <= 300; ++i) {
        const long long score = 100000 + 7 * i;
        label.SetNumber(score);
        w.Frames(1);
        ASSERT_EQ(label.text, std::to_string(score));
        const DrawCommand* c = FirstOf(render, DrawCommand::Kind::Text, label.color);
        ASSERT_NE(c, nullptr);
        // The command holds a pointer and not a copy, so the label has to stay alive while the
        // frame is being read.
        ASSERT_EQ(c->text, &label.text) << "the command points at the label's own string";
    }
    EXPECT_EQ(label.text.capacity(), capacity);
    EXPECT_EQ(label.text.data(), text);
    EXPECT_EQ(render.frame().commands.data(), commands) << "the frame's command list is reused";

    // The label's own localScale multiplies the canvas scale. With a canvas scale of 1, font size
    // 60 would be drawn at 90 and the 500 wide box at 750.
    const float s = render.canvasScale() * 1.5f;
    const DrawCommand* c = FirstOf(render, DrawCommand::Kind::Text, label.color);
    ASSERT_NE(c, nullptr);
    EXPECT_NEAR(c->fontSize, 60 * s, 1e-3f);
    EXPECT_NEAR(c->outlineWidth, 4 * s, 1e-3f);
    EXPECT_NEAR(c->w, 500 * s, 1e-3f);
    EXPECT_NEAR(c->h, 120 * s, 1e-3f);
    EXPECT_EQ(c->align, TextAlign::Right);
    EXPECT_TRUE(c->bold);
    EXPECT_TRUE(c->richText);

    label.SetText("");
    w.Frames(1);
    EXPECT_EQ(FirstOf(render, DrawCommand::Kind::Text, label.color), nullptr)
        << "an empty label draws nothing";
}

TEST(TextLabel, InTheWorldSizesAreWorldUnits) {
    HeadlessWorld w;
    w.backend->SetWindowSize({414, 896});
    GameObject& eye = w.world().CreateObject("camera");
    eye.transform().localPosition = {0, 0, -10};
    Camera& camera = eye.AddComponent<Camera>();
    GameObject& go = w.world().CreateObject("sign");
    go.transform().localPosition = {1, 2, 0};
    TextLabel& label = go.AddComponent<TextLabel>();
    label.text = "OPEN";
    label.color = Color::Rgb(0x00ff00);
    label.fontSize = 0.5f;
    label.size = {3, 1};
    // Set on purpose: even a label that asks for raycasts must stay out of uiHits() when it has no
    // canvas above it.
    label.raycastTarget = true;
    w.Frames(1);

    const float ppu = camera.pixelsPerUnit();
    const DrawCommand* c = FirstOf(w.engine->render(), DrawCommand::Kind::Text, label.color);
    ASSERT_NE(c, nullptr);
    EXPECT_NEAR(c->fontSize, 0.5f * ppu, 1e-3f);
    EXPECT_NEAR(c->w, 3 * ppu, 1e-3f);
    EXPECT_NEAR(c->x, camera.WorldToScreenPoint({1, 2, 0}).x, 1e-3f);
    EXPECT_TRUE(w.engine->render().uiHits().empty()) << "world labels are not UI pointer targets";
}

TEST(Material, DissolveParameterReachesTheDrawCommandClamped) {
    struct Case {
        bool image;
        bool set;
        float value;
        float drawn;
    };
    // Drawn values are limited to 0..1: 1.7 becomes 1, -2 becomes 0, and 0.25 passes unchanged.
    // With the parameter never set, the command carries 0.
    const Case cases[] = {
        {false, true, 0.4f, 0.4f}, {false, false, 0, 0},       {true, true, 1.7f, 1},
        {true, true, -2, 0},       {true, true, 0.25f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.image ? "image " : "sprite ") << c.value);
        // A new world for each case, so the tint can match only the graphic made in this round.
        HeadlessWorld w;
        GameObject& eye = w.world().CreateObject("camera");
        eye.AddComponent<Camera>();
        const Color tint = Color::Rgb(0x123456);
        if (c.image) {
            Image& image = w.world().CreateObject("img", &AddCanvasTransform(w)).AddComponent<Image>();
            image.color = tint;
            if (c.set) image.material.SetFloat("_DissloveAmount", c.value);
        } else {
            SpriteRenderer& sprite = w.world().CreateObject("spr").AddComponent<SpriteRenderer>();
            sprite.color = tint;
            if (c.set) sprite.material.SetFloat("_DissloveAmount", c.value);
        }
        w.Frames(1);
        const DrawCommand* drawn = FirstOf(w.engine->render(), DrawCommand::Kind::Sprite, tint);
        ASSERT_NE(drawn, nullptr);
        EXPECT_FLOAT_EQ(drawn->dissolve, c.drawn);
    }
}

TEST(Material, KeepsAFewNamedFloatsInline) {
    LogCapture log;
    Material m;
    EXPECT_FALSE(m.HasFloat("_Glow"));
    EXPECT_EQ(m.GetFloat("_Glow"), 0);
    // Four names fill the material's room. Setting _B again reuses its entry, while _E would need
    // a fifth and is dropped with a warning, so it still reads as absent and 0.
    for (const char* name : {"_A", "_B", "_C", "_D"}) m.SetFloat(name, 1);
    m.SetFloat("_B", 2);
    m.SetFloat("_E", 5);
    m.SetFloat(std::string(40, 'x'), 3);
    EXPECT_EQ(m.GetFloat("_B"), 2) << "overwriting works when full";
    EXPECT_FALSE(m.HasFloat("_E"));
    EXPECT_EQ(m.GetFloat("_E"), 0);
    int warnings = 0;
    // Counts only warnings whose text starts with "Material:". The two refused names, _E and the
    // 40-character one, give one each.
    for (const auto& line : log.Lines())
        if (line.level == LogLevel::Warning && line.text.rfind("Material:", 0) == 0) ++warnings;
    EXPECT_EQ(warnings, 2);

    const Material copy = m;
    EXPECT_EQ(copy.GetFloat("_D"), 1);
    m.SetFloat("_D", 9);
    EXPECT_EQ(copy.GetFloat("_D"), 1) << "each renderer has its own";
}

TEST(Image, PreserveAspectFitsTheSpriteInsideItsSize) {
    HeadlessWorld w;
    w.backend->SetWindowSize({414, 896});
    Image& image = w.world().CreateObject("drink", &AddCanvasTransform(w)).AddComponent<Image>();
    image.sprite = Assets::Id("sprites/game/drink.svg");  // 260 x 340
    image.color = Color::Rgb(0xabcdef);
    image.size = {400, 400};
    image.preserveAspect = true;
    w.Frames(1);
    RenderSystem& render = w.engine->render();
    const float s = render.canvasScale();
    const DrawCommand* c = FirstOf(render, DrawCommand::Kind::Sprite, image.color);
    ASSERT_NE(c, nullptr);
    // The height is the tighter side: 400 / 340 is less than 400 / 260, so the sprite is scaled by
    // about 1.176 and drawn about 305.9 wide and 400 high, before the canvas scale.
    EXPECT_NEAR(c->w, 400 * 260.0f / 340 * s, 1e-2f);
    EXPECT_NEAR(c->h, 400 * s, 1e-2f);
    ASSERT_EQ(render.uiHits().size(), 1u);
    EXPECT_NEAR(render.uiHits()[0].rect.w, c->w, 1e-2f) << "the pointer target is the drawn quad";

    // Without the aspect rule the sprite is stretched over the full 400 by 400 box.
    image.preserveAspect = false;
    w.Frames(1);
    c = FirstOf(render, DrawCommand::Kind::Sprite, image.color);
    ASSERT_NE(c, nullptr);
    EXPECT_NEAR(c->w, 400 * s, 1e-2f);
}
