#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "game/play/PlayerCell.h"
#include "scenes/game/Characters.h"
#include "support/HeadlessWorld.h"

namespace {

// Records the animation events that reach the character's object.
class EventRecorder : public engine::ComponentOf<EventRecorder> {
public:
    struct Seen {
        std::string function, argument;
        double at;
    };
    std::shared_ptr<std::vector<Seen>> seen = std::make_shared<std::vector<Seen>>();
    void OnAnimationEvent(std::string_view function, std::string_view argument) override {
        seen->push_back({std::string(function), std::string(argument), engine::Time::time()});
    }
};

struct Reaction {
    const char* trigger;
    const char* reported;  // the OnComplete argument the run waits for
    bool success;
};

constexpr Reaction kReactions[] = {
    {"Succ_Drink", "Succ_Drink", true},
    {"Succ_Garbage_Left", "Succ_Garbage_Left", true},
    {"Succ_Garbage_Right", "Succ_Garbage_Right", true},
    {"Fail_Drink", "EndAnim", false},
    {"Fail_Garbage", "EndAnim", false},
    {"Fail_TimeClose", "EndAnim", false},
};

float ClipLength(const engine::Animator& animator, const char* state) {
    const int index = animator.controller->FindState(state);
    if (index < 0 || !animator.controller->states[static_cast<std::size_t>(index)].clip) return -1;
    return animator.controller->states[static_cast<std::size_t>(index)].clip->length;
}

}  // namespace

// Every reaction reports its end exactly once, at its end: a success its own trigger name
// (the next drop waits for it), a failure "EndAnim" (game over waits for it).
TEST(SceneCharacters, EveryReactionReportsItsEndOnceAtItsEnd) {
    int number = 1;
    for (const scenes::game::CharacterLook& look : scenes::game::Looks()) {
        testing_support::HeadlessWorld w;
        PlayerCell& cell = scenes::game::MakeCharacter(w.world(), "Player", look, nullptr);
        // No run to report to: the recorder beside it hears the events instead.
        cell.SetEnabled(false);
        auto& recorder = cell.gameObject().AddComponent<EventRecorder>();
        engine::Animator& animator = *cell.animator;
        w.Frames(2);
        for (const Reaction& r : kReactions) {
            SCOPED_TRACE(std::to_string(number) + " " + r.trigger);
            animator.Play("Standby");
            w.Frames(1);
            recorder.seen->clear();
            const float length = ClipLength(animator, r.trigger);
            ASSERT_GT(length, 0.6f);
            ASSERT_LT(length, 1.5f);
            const double start = engine::Time::time();
            animator.SetTrigger(r.trigger);
            w.Seconds(length + 1.0);

            // The drink reaction also hands the glass over at its start; only the end reports.
            std::erase_if(*recorder.seen, [](const auto& e) { return e.function == "TakeDrink"; });
            ASSERT_EQ(recorder.seen->size(), 1u);
            EXPECT_EQ(recorder.seen->front().function, "OnComplete");
            EXPECT_EQ(recorder.seen->front().argument, r.reported);
            const double after = recorder.seen->front().at - start;
            EXPECT_GE(after, length - 1e-4);
            EXPECT_LE(after, length + 3.0 / 60);
            // Successes go back to the idle loop; failures hold their pose until "Standby".
            EXPECT_EQ(animator.currentState(), r.success ? "Standby" : r.trigger);
        }
        ++number;
    }
}

TEST(SceneCharacters, StandbyLoopsQuietlyAndEveryTriggerReachesItsState) {
    testing_support::HeadlessWorld w;
    PlayerCell& cell = scenes::game::MakeCharacter(w.world(), "Player", scenes::game::Looks()[0], nullptr);
    cell.SetEnabled(false);  // no run to report the reactions to
    auto& recorder = cell.gameObject().AddComponent<EventRecorder>();
    engine::Animator& animator = *cell.animator;
    w.Seconds(6);
    EXPECT_EQ(animator.currentState(), "Standby");
    EXPECT_TRUE(recorder.seen->empty());

    // From a failure's held pose, and from the middle of a reaction, a trigger still applies.
    for (const char* trigger : {"Fail_Garbage", "Standby", "Succ_Drink", "Fail_TimeClose", "Standby"}) {
        SCOPED_TRACE(trigger);
        animator.SetTrigger(trigger);
        w.Frames(2);
        EXPECT_EQ(animator.currentState(), trigger);
        EXPECT_FALSE(animator.IsTriggerSet(trigger));
    }
}

// Each failure says which mistake it was with a face of its own, and none of them tints the
// figure: the art reads as drawn from the first frame of a reaction to its held end.
TEST(SceneCharacters, EachFailureHasItsOwnFaceAndNoTint) {
    const char* failures[] = {"Fail_Drink", "Fail_Garbage", "Fail_TimeClose"};
    for (const scenes::game::CharacterLook& look : scenes::game::Looks()) {
        testing_support::HeadlessWorld w;
        PlayerCell& cell = scenes::game::MakeCharacter(w.world(), "Player", look, nullptr);
        cell.SetEnabled(false);  // no run to report the reactions' ends to
        engine::Animator& animator = *cell.animator;
        auto* body =
            cell.transform().Find(scenes::game::kBody)->gameObject().GetComponent<engine::SpriteRenderer>();
        ASSERT_TRUE(body);
        w.Frames(2);
        std::set<engine::AssetId> faces{engine::Assets::Id(look.idle), engine::Assets::Id(look.drink),
                                        engine::Assets::Id(look.tossLeft),
                                        engine::Assets::Id(look.tossRight)};
        for (const char* trigger : failures) {
            SCOPED_TRACE(std::string(look.idle) + " " + trigger);
            animator.Play("Standby");
            w.Frames(1);
            animator.SetTrigger(trigger);
            w.Frames(1);
            const engine::AssetId face = body->sprite;
            EXPECT_TRUE(faces.insert(face).second) << "a face of its own";
            for (int frame = 0; frame < 80; ++frame) {
                EXPECT_EQ(body->sprite, face);
                EXPECT_EQ(body->color.r, 1);
                EXPECT_EQ(body->color.g, 1);
                EXPECT_EQ(body->color.b, 1);
                w.Frames(1);
            }
        }
    }
}
