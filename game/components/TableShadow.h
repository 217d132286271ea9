#pragma once
#include "engine/math/Vector.h"
#include "engine/platform/Assets.h"
#include "engine/render/DrawableOf.h"

// An object's shadow that stays on the table under it: drawn at the table's height below
// wherever its object is, small and faint while the object is high above it, growing and
// darkening as it nears. Worked out as it is drawn, so it never lags its object by a frame.
class TableShadow : public engine::DrawableOf<TableShadow> {
public:
    engine::AssetId sprite = 0;
    engine::Vec2 size{1, 0.3f};                    // world units, at rest on the table
    engine::Color color = engine::Color::White();  // at rest on the table
    float tableY = 0;                              // world height where the shadow lies
    float reach = 8;  // height above the table at which it is smallest and faintest
    float farScale = 0.45f;
    float farAlpha = 0.2f;  // share of the resting alpha
    int sortingOrder = 0;

    void Draw(engine::DrawContext& context, const engine::Affine& self,
              const engine::Affine& parent) override;
    int WorldOrder() const override { return sortingOrder; }
};
