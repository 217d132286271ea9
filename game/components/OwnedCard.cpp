/*
 * Update polls the lock state, swaps the picture to match and stores the result, which Draw uses
 * to decide on the badge.
 */
#include "game/components/OwnedCard.h"

#include "engine/object/GameObject.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Image.h"
#include "game/ui/MenuUI_Unlock.h"

void OwnedCard::Update() {
    locked_ = MenuUI_Unlock::IsLocked(character);
    if (auto* picture = gameObject().GetComponent<engine::Image>())
        picture->sprite = locked_ ? locked : owned;
}

void OwnedCard::Draw(engine::DrawContext& context, const engine::Affine& self, const engine::Affine&) {
    if (!locked_) return;
    // Built on the picture's own transform, so the badge moves and scales with it.
    engine::DrawCommand c =
        context.Quad(self * engine::Affine::TRS(badgeAt, 0, engine::Vec3::One()), badgeSize);
    c.texture = badge;
    // Copies the picture's alpha and dissolve so that the badge fades together with the card.
    if (const auto* picture = gameObject().GetComponent<engine::Image>()) {
        c.color.a = picture->color.a;
        c.dissolve = picture->material.dissolve();
    }
    context.Add(c);
}
