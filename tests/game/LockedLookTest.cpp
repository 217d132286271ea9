// Characters still to be paid for look locked, in the menu and in the collection, and the
// last coin unlocks them with a moment of their own; drawn on real frames of the shipped scenes.
#include <SDL.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "MenuFixture.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteRenderer.h"
#include "scenes/game/Characters.h"

namespace {

using menu_test::MenuFixture;
using menu_test::MenuOptions;

// Draw commands and images refer to a texture by this id, so comparing ids tells which picture is
// in use.
const engine::AssetId kBadge = engine::Assets::Id("sprites/ui/lock_badge.svg");
const engine::AssetId kStar = engine::Assets::Id("sprites/ui/particle_star.svg");

engine::AssetId Sprite(const char* file) {
    return engine::Assets::Id(file);
}

std::vector<engine::DrawCommand> Drawn(MenuFixture& f, engine::AssetId texture) {
    // The commands are copied, so a result stays usable after later frames replace the frame it
    // came from. The test of the last coin compares against such a copy.
    std::vector<engine::DrawCommand> found;
    for (const engine::DrawCommand& c : f.w.engine->render().frame().commands)
        if (c.kind == engine::DrawCommand::Kind::Sprite && c.texture == texture) found.push_back(c);
    return found;
}

// The character's own figure as drawn this frame.
std::optional<engine::DrawCommand> Body(MenuFixture& f, int character) {
    // Characters count from 1 and the players array from 0.
    const auto* body = f.players[static_cast<std::size_t>(character - 1)]
                           ->transform()
                           .Find(scenes::game::kBody)
                           ->gameObject()
                           .GetComponent<engine::SpriteRenderer>();
    const auto found = Drawn(f, body->sprite);
    // An empty result means the figure was not drawn in this frame; with several matches the first
    // one counts.
    if (found.empty()) return std::nullopt;
    return found.front();
}

// The picture on the collection card of a character.
engine::AssetId CardPicture(MenuFixture& f, int character) {
    // A card is recognised by the picture it shows, idle or locked, so the order of the cards does
    // not matter. If no card shows either, the result is 0.
    const engine::AssetId idle = Sprite(scenes::game::Looks()[static_cast<std::size_t>(character - 1)].idle);
    const engine::AssetId locked =
        Sprite(scenes::game::Looks()[static_cast<std::size_t>(character - 1)].locked);
    const engine::Transform* content = f.menuGroup->Find("Scroll View/Content");
    for (const engine::Transform* card : content->children()) {
        const engine::Transform* picture = card->Find("Picture");
        const auto* image = picture ? picture->gameObject().GetComponent<engine::Image>() : nullptr;
        if (image && (image->sprite == idle || image->sprite == locked)) return image->sprite;
    }
    return 0;
}

// Mean lightness (0..1) of the drawn picture inside a window rect.
double Lightness(MenuFixture& f, engine::Rect r) {
    // Draws the current frame's commands again into a surface that shot owns; s only borrows it.
    // The rect has to lie inside that surface, since the loop addresses its pixels directly.
    engine::SurfacePtr shot = f.w.backend->Renderer().Render(f.w.engine->render().frame());
    SDL_Surface* s = shot.get();
    double sum = 0;
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
            Uint8 red, green, blue;
            // The pitch is in bytes and a pixel takes four bytes, hence the byte pointer for the
            // offset and the cast to read the pixel.
            const auto* px = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
            SDL_GetRGB(*reinterpret_cast<const Uint32*>(px), s->format, &red, &green, &blue);
            // The weights add up to 1, so a white pixel counts as 1 and a black one as 0.
            sum += (0.299 * red + 0.587 * green + 0.114 * blue) / 255;
            ++n;
        }
    return n ? sum / n : 0;
}

}  // namespace

TEST(LockedLook, ACharacterStillToPayForIsDrawnGreyedWithABadgeAndSoIsItsCard) {
    // Character 2 has paid 10 of 30, so a part payment must still look locked. Character 3 keeps
    // its shipped price.
    MenuFixture f({.bank = 10, .priceB = 30, .paidB = 10});
    f.w.Frames(2);
    EXPECT_TRUE(Drawn(f, Sprite(scenes::game::Looks()[0].locked)).empty()) << "character 1 is always owned";
    EXPECT_TRUE(Drawn(f, kBadge).empty());
    EXPECT_EQ(CardPicture(f, 1), Sprite(scenes::game::Looks()[0].idle));
    EXPECT_EQ(CardPicture(f, 2), Sprite(scenes::game::Looks()[1].locked));
    EXPECT_EQ(CardPicture(f, 3), Sprite(scenes::game::Looks()[2].locked));

    for (int character : {2, 3}) {
        SCOPED_TRACE(character);
        // Each click moves the selection on by one, from 1 to 2 and then to 3, in step with the
        // loop.
        f.ClickUi(*f.nextButton);
        f.w.Seconds(1);  // dissolved in
        const auto greyed =
            Drawn(f, Sprite(scenes::game::Looks()[static_cast<std::size_t>(character - 1)].locked));
        const auto body = Body(f, character);
        // These two stop the test on failure, because the lines below read greyed[0] and *body.
        ASSERT_EQ(greyed.size(), 1u);
        ASSERT_TRUE(body);
        // Exactly over the figure, wherever its breathing takes it.
        EXPECT_EQ(greyed[0].x, body->x);
        EXPECT_EQ(greyed[0].y, body->y);
        EXPECT_EQ(greyed[0].w, body->w);
        EXPECT_EQ(greyed[0].h, body->h);
        // Both characters are locked, but one badge is drawn, for the selected one.
        EXPECT_EQ(Drawn(f, kBadge).size(), 1u);
    }
}

TEST(LockedLook, TheLastCoinSendsTheBadgeOffInAStarBurstAndBouncesTheFigure) {
    // Nothing is paid yet and the bank of 100 covers the whole price of 30, so holding the ATM can
    // finish the payment.
    MenuFixture f({.bank = 100, .priceB = 30});
    f.ClickUi(*f.nextButton);
    f.w.Seconds(1);
    engine::Transform& figure = *f.players[1]->transform().Find(scenes::game::kFigure);
    // Taken before the payment as the reference for how far the badge flies and grows; at(0)
    // throws if no badge was drawn.
    const engine::DrawCommand before = Drawn(f, kBadge).at(0);
    f.Press(*f.atm);
    // Steps one frame at a time to stop right where the payment completes, since the badge's
    // flight is counted from there. The limit of 120 frames is two seconds at 60 Hz.
    for (int i = 0; i < 120 && !f.ShowsAvailable(); ++i) f.w.Frames(1);
    ASSERT_TRUE(f.ShowsAvailable());

    f.w.Frames(1);
    EXPECT_TRUE(Drawn(f, Sprite(scenes::game::Looks()[1].locked)).empty());
    EXPECT_GT(Drawn(f, kStar).size(), 15u);
    EXPECT_NE(figure.localScale.y, 1);
    // The badge fades every frame as it flies up and grows, then is gone; the figure settles
    // at its own size.
    engine::DrawCommand last = before;
    // Just above full opacity, so the first strict comparison also holds for a badge with alpha 1.
    last.color.a = 1.01f;
    int frames = 0;
    for (; !Drawn(f, kBadge).empty(); ++frames, f.w.Frames(1)) {
        const engine::DrawCommand badge = Drawn(f, kBadge).at(0);
        EXPECT_LT(badge.color.a, last.color.a);
        last = badge;
    }
    // 33 frames at 60 Hz are 0.55 s; 31 to 35 are accepted.
    EXPECT_NEAR(frames, 33, 2);
    // last holds the final badge drawn. A smaller y is higher up, so it must have risen more than
    // 40 and grown past one and a half times its width.
    EXPECT_LT(last.y, before.y - 40);
    EXPECT_GT(last.w, before.w * 1.5f);
    f.w.Seconds(1);
    EXPECT_EQ(figure.localScale.y, 1);
    EXPECT_TRUE(Drawn(f, kStar).empty());
    EXPECT_EQ(CardPicture(f, 2), Sprite(scenes::game::Looks()[1].idle));
}

TEST(LockedLook, TheLockedPlayButtonStaysReadable) {
    MenuFixture f({.priceB = 30});
    const engine::Vec2 centre = f.WindowPoint(*f.playButton);
    const float scale = f.w.engine->render().canvasScale();
    // The face is 500 by 140 canvas units around the centre, scaled to window pixels: at a scale
    // of 0.5 it would be 250 by 70.
    const engine::Rect face{centre.x - 250 * scale, centre.y - 70 * scale, 500 * scale, 140 * scale};
    f.w.Frames(2);
    // Measured while character 1 is selected, so the same rect gives the open button first and the
    // locked one after the click.
    const double open = Lightness(f, face);
    f.ClickUi(*f.nextButton);
    f.w.Seconds(1);
    ASSERT_TRUE(f.ShowsLocked());
    const double locked = Lightness(f, face);
    // ShowsLocked only checks the tint of 0.2; this measures the pixels that really reach the
    // screen.
    EXPECT_GT(locked, 0.4) << "not near black";
    EXPECT_LT(locked, open) << "but plainly not the open button";
}
