#pragma once
#include <string>

#include "engine/math/Vector.h"
#include "engine/object/Ref.h"
#include "engine/render/DrawableOf.h"
#include "engine/render/ParticleSystem.h"
#include "game/components/OutlinedWord.h"

// A correct answer's reward made visible, beside the run's money label: "+N" rises from
// beside the character towards the label and fades, stars burst there, and the label gives
// a small punch. It watches the run's money, so it only follows what
// the game manager did; on game time, so a pause holds it.
class RewardPop : public engine::DrawableOf<RewardPop> {
public:
    // Beside it on the label's object, so its particles share the label's parent space.
    engine::Ref<engine::ParticleSystem> sparkle;
    int sparkleCount = 12;
    // Where it starts, beside the character's face, in the label's parent space.
    engine::Vec2 from{0, 0};
    float rise = 0.8f;  // seconds from the exit point to the label
    OutlinedWord look{120, engine::Color::Rgb(0xffd166), engine::Color::Rgb(0x2b2140), 11};
    float punchScale = 1.22f;
    float punchTime = 0.28f;

    void Update() override;
    void Draw(engine::DrawContext& context, const engine::Affine& self,
              const engine::Affine& parent) override;
    void OnCopied(const engine::CopyMap& map) override { sparkle = map.Map(sparkle); }

private:
    void Pop(int gained);

    int seen_ = 0;
    float age_ = -1;  // seconds since the last pop; below 0 while none shows
    std::string text_;
};
