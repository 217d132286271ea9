#pragma once
#include <string>

#include "engine/math/Vector.h"
#include "engine/render/DrawableOf.h"
#include "game/components/OutlinedWord.h"
#include "game/text/Translated.h"

// Why the run ended, in a word over the character: "Too slow!" for a time-out, and what the
// wrongly swiped object was, while the failure reaction plays; it fades as the reaction ends
// and the result window comes. It reads the reaction the character plays, so it only follows
// what the game did; drawn beside the object it is on, in that object's space.
class FailWord : public engine::DrawableOf<FailWord> {
public:
    Translated tooSlow, wasDrink, wasGarbage;
    engine::Vec2 at{0, 0};
    engine::Vec2 box{1100, 160};
    // A word too wide for its box in a long language shrinks to 60 % before it is cut.
    OutlinedWord look{104, engine::Color::White(), engine::Color::Rgb(0x2b2140), 10, 0.6f};
    float popTime = 0.25f;   // seconds to pop up to size
    float fadeTime = 0.25f;  // seconds to fade once the reaction has ended

    void Update() override;
    void Draw(engine::DrawContext& context, const engine::Affine& self,
              const engine::Affine& parent) override;

private:
    // The word of the reaction the character of the run plays; nullptr outside a failure.
    const Translated* Word() const;

    const Translated* shown_ = nullptr;
    std::string text_;
    float age_ = 0;
    float ended_ = 0;  // seconds since the reaction ended
};
