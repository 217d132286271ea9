/*
 * Runs physics steps in a headless world and compares velocities, positions and point hits with
 * values worked out by hand. PhysicsScene builds the world and its bodies; a test then sets
 * velocities, forces or flags, advances whole frames and reads the results back from the
 * components. Frames and physics steps need not line up, so checks on moving bodies leave room for
 * a step more or less. The two OverlapPoint tests change objects and query again without running a
 * frame.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {
constexpr float kStep = Physics2D::kFixedStep;

// A world past its first frame (which has no delta), so each later frame is 1/60 s.
struct PhysicsScene {
    PhysicsScene() { w.Frames(1); }

    // The position is set before the collider and body are added, so they start out in place.
    // Tests that pass a gravityScale of 0 see only the motion they cause themselves. The world
    // owns the object, so the returned reference is good only while the scene lives.
    Rigidbody2D& Body(const std::string& name, Vec3 at, float gravityScale = 1, Transform* parent = nullptr) {
        GameObject& go = w.world().CreateObject(name, parent);
        go.transform().localPosition = at;
        go.AddComponent<BoxCollider2D>();
        Rigidbody2D& body = go.AddComponent<Rigidbody2D>();
        body.gravityScale = gravityScale;
        return body;
    }
    Physics2D& physics() { return w.engine->physics(); }

    HeadlessWorld w;
};
}  // namespace

TEST(Physics2D, SettingTheVelocityTwiceSetsItOnce) {
    for (bool whileInactive : {false, true}) {
        PhysicsScene s;
        Rigidbody2D& body = s.Body("puck", {}, 0);
        // In this case the velocity is set while the object is inactive, and it must still be
        // there once the object is switched on.
        if (whileInactive) body.gameObject().SetActive(false);
        body.SetVelocity({2, 0});
        body.SetVelocity({2, 0});
        EXPECT_EQ(body.velocity(), (Vec2{2, 0}));
        body.gameObject().SetActive(true);
        s.w.Frames(60);
        EXPECT_EQ(body.velocity(), (Vec2{2, 0})) << whileInactive;
        // 60 frames of 1/60 s at 2 units/s give x = 2. The tolerance is the distance covered in
        // one fixed step, since the last step may still be pending.
        EXPECT_NEAR(body.transform().localPosition.x, 2, 2 * kStep + 1e-3) << whileInactive;
    }
}

TEST(Physics2D, ForcesAddUpUntilTheNextStepAndImpulsesActAtOnce) {
    struct Case {
        ForceMode2D mode;
        int pushes;
        float before;  // velocity right after the pushes
        float after;   // after several steps
    };
    // A push of 10 on a mass of 2 changes the velocity by 5 as an impulse, but by 5 * kStep as a
    // force, because the force acts for one step. Two pushes double either result.
    const float force = 10, mass = 2;
    for (const Case& c : {Case{ForceMode2D::Force, 1, 0, force / mass * kStep},
                          Case{ForceMode2D::Force, 2, 0, 2 * force / mass * kStep},
                          Case{ForceMode2D::Impulse, 1, force / mass, force / mass},
                          Case{ForceMode2D::Impulse, 2, 2 * force / mass, 2 * force / mass}}) {
        PhysicsScene s;
        Rigidbody2D& body = s.Body("puck", {}, 0);
        // The mass has to be set before the pushes, as an impulse is divided by it at once.
        body.mass = mass;
        // The first frame after this one holds no whole step: the force waits for it.
        for (int i = 0; i < c.pushes; ++i) body.AddForce({force, 0}, c.mode);
        EXPECT_FLOAT_EQ(body.velocity().x, c.before) << c.pushes;
        s.w.Frames(10);
        EXPECT_NEAR(body.velocity().x, c.after, 1e-5)
            << c.pushes << " pushes, the force acts over one step only";
    }
}

TEST(Physics2D, DynamicBodyFallsAndLandsAndItsTransformFollows) {
    PhysicsScene s;
    GameObject& table = s.w.world().CreateObject("table");
    // The table has no Rigidbody2D, so it stays where it is while the cup lands on it.
    table.AddComponent<BoxCollider2D>().size = {20, 1};  // top at y = 0.5
    GameObject& holder = s.w.world().CreateObject("holder");
    holder.transform().localPosition = {5, 0, 0};
    // The cup's local x of 0 under a holder at x = 5 makes its world x 5, which lets the checks
    // below tell the two spaces apart.
    Rigidbody2D& cup = s.Body("cup", {0, 10, 3}, 1, &holder.transform());

    s.w.Frames(30);
    const float t = 0.5f;
    // 30 frames are 0.5 s, so free fall covers 0.5 * 9.81 * 0.25 = 1.23 units and leaves the cup
    // near y = 8.77. Stepping in fixed slices differs a little from the exact formula, hence the
    // tolerance.
    EXPECT_NEAR(cup.transform().position().y, 10 - 0.5f * 9.81f * t * t, 0.08f);
    EXPECT_NEAR(cup.velocity().y, -9.81f * t, 0.25f);
    EXPECT_EQ(cup.transform().position().x, 5);
    EXPECT_EQ(cup.transform().localPosition.x, 0) << "a child moves in its parent's space";
    EXPECT_EQ(cup.transform().localPosition.z, 3) << "depth is not physics'";

    s.w.Seconds(3);
    // The resting centre is the table top at 0.5 plus half the cup's height of 1.
    EXPECT_NEAR(cup.transform().position().y, 1.0f, 0.05f) << "resting on the table";
    EXPECT_NEAR(cup.velocity().y, 0, 1e-3);
    EXPECT_NEAR(cup.transform().rotation(), 0, 1e-3);

    // A disabled collider does not collide: the cup falls through.
    table.GetComponent<BoxCollider2D>()->SetEnabled(false);
    s.w.Seconds(1);
    EXPECT_LT(cup.transform().position().y, -1);
}

TEST(Physics2D, OverlapPointFollowsEnabledFlagTransformAndScale) {
    PhysicsScene s;
    GameObject& go = s.w.world().CreateObject("bag");
    auto& box = go.AddComponent<BoxCollider2D>();
    box.size = {2, 2};
    Physics2D& p = s.physics();
    // A size of 2 reaches 1 unit to each side of the centre, so 0.9 hits and 1.1 misses.
    EXPECT_EQ(p.OverlapPoint({0.9f, 0.9f}), &box);
    EXPECT_EQ(p.OverlapPoint({1.1f, 0}), nullptr);

    box.SetEnabled(false);
    EXPECT_EQ(p.OverlapPoint({0, 0}), nullptr);
    box.SetEnabled(true);
    EXPECT_EQ(p.OverlapPoint({0, 0}), &box);

    // Moved, scaled and offset without a frame in between: hit where it would be drawn.
    go.transform().localPosition = {5, 0, 0};
    EXPECT_EQ(p.OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(p.OverlapPoint({5.9f, 0}), &box);
    // Tripled, the box is 6 wide and spans x from 2 to 8.
    go.transform().localScale = {3, 3, 1};
    EXPECT_EQ(p.OverlapPoint({7.9f, 0}), &box);
    // The offset is scaled as well: 1 becomes 3, the centre moves to x = 8 and the box spans 5 to
    // 11. That brings 10.9 in and leaves 2.5 out.
    box.offset = {1, 0};
    EXPECT_EQ(p.OverlapPoint({10.9f, 0}), &box);
    EXPECT_EQ(p.OverlapPoint({2.5f, 0}), nullptr);

    go.SetActive(false);
    // x = 8 is the middle of the box, so only the inactive object can explain a miss.
    EXPECT_EQ(p.OverlapPoint({8, 0}), nullptr);
}

TEST(Physics2D, OverlapPointPrefersSortingOrderThenTheNewerObject) {
    struct Case {
        std::optional<int> first, second;  // a SpriteRenderer's sortingOrder, or none
        bool secondWins;
    };
    // A higher order wins even for the older object, as in 0 against -1. With equal orders, or no
    // renderer on either, the object created second wins. An object without a renderer loses to
    // orders 1 and 2.
    for (const Case& c : {Case{2, std::nullopt, false}, Case{std::nullopt, std::nullopt, true},
                          Case{1, 1, true}, Case{0, -1, false}, Case{std::nullopt, 1, true}}) {
        PhysicsScene s;
        BoxCollider2D* made[2];
        const std::optional<int> orders[2] = {c.first, c.second};
        for (int i = 0; i < 2; ++i) {
            GameObject& go = s.w.world().CreateObject(i == 0 ? "first" : "second");
            // The objects stand half a unit apart, so x = 0.25 lies inside both boxes.
            go.transform().localPosition = {0.5f * static_cast<float>(i), 0, 0};
            if (orders[i]) go.AddComponent<SpriteRenderer>().sortingOrder = *orders[i];
            made[i] = &go.AddComponent<BoxCollider2D>();
        }
        EXPECT_EQ(s.physics().OverlapPoint({0.25f, 0}), made[c.secondWins ? 1 : 0])
            << c.first.value_or(99) << " vs " << c.second.value_or(99);
    }
}

TEST(Physics2D, CopiesGetBodiesOfTheirOwnAndADisabledBodyLeavesItsCollider) {
    PhysicsScene s;
    Rigidbody2D& original = s.Body("drink", {0, 0, 0}, 0);
    // The template is switched off before copying and stays off, so it must neither move nor be
    // hit while its copies do.
    original.gameObject().SetActive(false);
    GameObject& left = s.w.world().Instantiate(original.gameObject(), {-3, 0, 0}, 0);
    GameObject& right = s.w.world().Instantiate(original.gameObject(), {3, 0, 0}, 0);
    left.SetActive(true);
    right.SetActive(true);
    left.GetComponent<Rigidbody2D>()->SetVelocity({-1, 0});
    right.GetComponent<Rigidbody2D>()->SetVelocity({1, 0});
    // A little over one second at 1 unit/s takes the copies from -3 to -4 and from 3 to 4.
    s.w.Frames(61);
    EXPECT_NEAR(left.transform().position().x, -4, 0.05f);
    EXPECT_NEAR(right.transform().position().x, 4, 0.05f);
    EXPECT_EQ(original.transform().position().x, 0);
    EXPECT_EQ(s.physics().OverlapPoint({0, 0}), nullptr) << "the inactive template is not hit";

    // Without its body the collider stays, fixed where the object is.
    Rigidbody2D& body = *right.GetComponent<Rigidbody2D>();
    body.SetEnabled(false);
    // The copy was moving at 1 unit/s. If its body still ran, the next 30 frames would carry it
    // half a unit further.
    const float x = right.transform().position().x;
    s.w.Frames(30);
    EXPECT_EQ(right.transform().position().x, x);
    EXPECT_EQ(s.physics().OverlapPoint({x, 0}), right.GetComponent<BoxCollider2D>());
    body.SetEnabled(true);
    // 2 units/s for 30 frames is about 1 unit upwards. With no sideways speed x stays valid for
    // the query below, which shows that the collider travels with its body again.
    body.SetVelocity({0, 2});
    s.w.Frames(30);
    EXPECT_GT(right.transform().position().y, 0.9f);
    EXPECT_EQ(s.physics().OverlapPoint({x, right.transform().position().y}),
              right.GetComponent<BoxCollider2D>());
}
