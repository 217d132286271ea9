// Physics nudges on a real Box2D body: a set velocity replaces, forces and torques add up.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/components/Force2DBlock.h"
#include "support/HeadlessWorld.h"

namespace {
// Length of one physics step, the factor that turns an acceleration into the speed change expected
// below.
constexpr float kStep = engine::Physics2D::kFixedStep;

// A weightless bottle of 2 kg with its nudge on a separate object, past the world's first frame.
struct Bottle {
    // Gravity is off, so a change of velocity can come from the nudge alone, and the mass of 2
    // makes the force of 10 an acceleration of 5.
    Bottle() {
        w.Frames(1);
        engine::GameObject& go = w.world().CreateObject("Bottle");
        go.AddComponent<engine::BoxCollider2D>();
        body = &go.AddComponent<engine::Rigidbody2D>();
        body->gravityScale = 0;
        body->mass = 2;
        nudge = &w.world().CreateObject("Nudge").AddComponent<Force2DBlock>();
        nudge->target = engine::Ref<engine::Rigidbody2D>(*body);
        nudge->forceValue = {3, 1};
        nudge->addForceValue = {10, 0};
        nudge->addTorque = 4;
    }
    // Owns both objects; the pointers below lead into this world and are good only as long as it
    // lives.
    testing_support::HeadlessWorld w;
    engine::Rigidbody2D* body = nullptr;
    Force2DBlock* nudge = nullptr;
};
}  // namespace

TEST(Force2DBlock, VelocityIsReplacedAndForceAndTorqueAddUp) {
    for (int calls : {1, 2}) {
        SCOPED_TRACE(calls);
        Bottle b;
        // Differs from the nudge on both axes: adding (3, 1) would give (-4, 6), and a second call
        // would add again.
        b.body->SetVelocity({-7, 5});
        for (int i = 0; i < calls; ++i) b.nudge->VelocityEvent();
        EXPECT_EQ(b.body->velocity(), (engine::Vec2{3, 1}));
        b.w.Frames(10);
        EXPECT_EQ(b.body->velocity(), (engine::Vec2{3, 1}));

        Bottle f;
        for (int i = 0; i < calls; ++i) f.nudge->ForceEvent();
        EXPECT_EQ(f.body->velocity().x, 0);  // a force, not an impulse
        f.w.Frames(10);
        // One call gives 10 / 2 * kStep, two give twice that. Ten frames pass but the force counts
        // for a single step, so a nudge that kept pushing would overshoot.
        EXPECT_NEAR(f.body->velocity().x, calls * 10 / 2.0f * kStep, 1e-5);
    }
}

TEST(Force2DBlock, TwoTorquesSpinTwiceAsFastAsOne) {
    // Filled by the one-call pass, which has to run first. Comparing the two passes avoids working
    // out the body's rotational inertia.
    float once = 0;
    for (int calls : {1, 2}) {
        Bottle b;
        for (int i = 0; i < calls; ++i) b.nudge->TorqueEvent();
        // Torque, like force, shows only once the physics has stepped.
        EXPECT_EQ(b.body->angularVelocity(), 0);
        b.w.Frames(10);
        if (calls == 1)
            once = b.body->angularVelocity();
        else
            EXPECT_NEAR(b.body->angularVelocity(), 2 * once, 1e-3);
    }
    EXPECT_GT(once, 0);  // counter-clockwise, as the torque's sign says
}

TEST(Force2DBlock, AnimationEventsCallItsNudgesByName) {
    struct Case {
        const char* function;
        std::function<bool(const engine::Rigidbody2D&)> moved;
    };
    const Case cases[] = {
        {"VelocityEvent",
         [](const engine::Rigidbody2D& r) {
             return r.velocity() == engine::Vec2{3, 1};
         }},
        {"ForceEvent", [](const engine::Rigidbody2D& r) { return r.velocity().x > 0; }},
        {"TorqueEvent", [](const engine::Rigidbody2D& r) { return r.angularVelocity() > 0; }},
        {"Shove",
         [](const engine::Rigidbody2D& r) {
             // True on any movement at all, so the unknown name must leave the body entirely at
             // rest.
             return r.velocity() != engine::Vec2{} || r.angularVelocity() != 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        Bottle b;
        b.nudge->gameObject().SendAnimationEvent(c.function, "");
        b.w.Frames(3);
        // The three real names must satisfy their check; "Shove" must fail its own.
        EXPECT_EQ(c.moved(*b.body), std::string(c.function) != "Shove");
    }
}
