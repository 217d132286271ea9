#pragma once
#include "engine/math/Vector.h"
#include "engine/object/Ref.h"
#include "engine/platform/Assets.h"
#include "engine/render/DrawableOf.h"
#include "engine/render/Image.h"

// The double-money button while no rewarded advert is ready to show: its face greys and, in
// place of its icon, three dots pulse in turn, until the advert has loaded. It only watches
// the ads manager; drawn beside the icon, in the icon's space.
class AdvertWait : public engine::DrawableOf<AdvertWait> {
public:
    engine::Ref<engine::Image> face;
    engine::Ref<engine::Image> icon;
    engine::AssetId dot = 0;
    float dotSize = 34;
    float dotSpacing = 44;
    engine::Color dotColor = engine::Color::Rgb(0x2b2140);

    // No rewarded advert loaded to show.
    bool waiting() const;

    void Update() override;
    void Draw(engine::DrawContext& context, const engine::Affine& self,
              const engine::Affine& parent) override;
    void OnCopied(const engine::CopyMap& map) override {
        face = map.Map(face);
        icon = map.Map(icon);
    }

private:
    bool shown_ = false;  // the waiting look is on
    float age_ = 0;
};
