/*
 * Maps the player's current animation state to one of three words, and times that word's pop and
 * fade. Update restarts both clocks when the word changes; Draw only reads them.
 */
#include "game/components/FailWord.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/render/DrawContext.h"
#include "game/play/GameManager.h"
#include "game/play/PlayerCell.h"

const Translated* FailWord::Word() const {
    const PlayerCell* player = GameManager::get ? GameManager::get->Player().get() : nullptr;
    if (!player || !player->animator) return nullptr;
    const std::string& state = player->animator->currentState();
    if (state == "Fail_TimeClose") return &tooSlow;
    if (state == "Fail_Drink") return &wasDrink;
    if (state == "Fail_Garbage") return &wasGarbage;
    return nullptr;
}

void FailWord::Update() {
    const Translated* word = Word();
    // This compares pointers to the object's own fields, not text, so the text is fetched once per
    // change of word.
    if (word != shown_) {
        shown_ = word;
        age_ = ended_ = 0;
        if (word) text_ = word->ForDevice();
    }
    if (!shown_) return;
    age_ += engine().time.delta;
    // A non-null shown_ was returned by Word() in this same update, so the manager, player and
    // animator were all found.
    if (GameManager::get->Player()->animator->normalizedTime() >= 1) ended_ += engine().time.delta;
}

void FailWord::Draw(engine::DrawContext& context, const engine::Affine& self, const engine::Affine&) {
    // The floor avoids a division by zero: with a fadeTime of 0 the word is gone a millisecond
    // after the reaction ends.
    const float alpha = 1 - ended_ / std::max(fadeTime, 1e-3f);
    if (!shown_ || text_.empty() || alpha <= 0) return;
    // Up from half size with a little overshoot, then held.
    const float t = popTime > 0 ? std::clamp(age_ / popTime, 0.0f, 1.0f) : 1;
    // With a popTime of 0.25 the size climbs from 0.5 to 1.12 in the first 0.175 s, then settles
    // to 1 in the remaining 0.075 s.
    const float size =
        t < 0.7f ? engine::Lerp(0.5f, 1.12f, t / 0.7f) : engine::Lerp(1.12f, 1, (t - 0.7f) / 0.3f);
    const engine::Affine m = self * engine::Affine::TRS({at.x, at.y, 0}, 0, {size, size, 1});
    look.Draw(context, m, box, text_, alpha);
}
