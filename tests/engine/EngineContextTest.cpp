/*
 * Checks that several engines can live in one process without touching each other's routines,
 * tweens, random draws, traces or published globals. A seeded world runs a dropper that draws
 * random delays and targets, and its trace serves as a fingerprint: the same seed must give the
 * same lines whether the world runs alone or takes turns with another. The other tests start
 * tweens on one world while a second engine is current, and follow one global as engines are made,
 * stepped and destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/EngineScoped.h"
#include "engine/routine/Routine.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {

// A game-style global, as the game's managers publish theirs.
int* publishedCounter = nullptr;
const EngineScoped scopedCounter{publishedCounter};

// Drops "objects" at random moments, moves each with a tween and counts them through the
// published global: routines, scaled waits, tweens, random draws and a global at once.
class Dropper : public ComponentOf<Dropper> {
public:
    int dropped = 0;

    // Runs within AddComponent, before any frame: the last test reads the global straight after
    // adding a Dropper.
    void Awake() override { publishedCounter = &dropped; }
    void Start() override { StartRoutine(Drops(), "Drops"); }

    Routine Drops() {
        for (;;) {
            co_await WaitSeconds{Random::Range(0.05f, 0.3f)};
            // Counts through the global, not the member, so a step run with the wrong engine
            // current would not land in this dropper's own count.
            ++*publishedCounter;
            const float to = Random::Range(-5.0f, 5.0f);
            engine().trace.Emit("spawn", {{"n", *publishedCounter}, {"to", to}});
            co_await Tweens::LocalMove(transform(), {to, 0, 0}, Random::Range(0.1f, 0.4f));
            engine().trace.Emit("remove", {{"x", transform().localPosition.x}});
        }
    }
};

// Owns tweens of plain numbers.
struct Owner : ComponentOf<Owner> {};

// A seeded world with a dropper in it.
struct DropWorld {
    explicit DropWorld(std::uint64_t seed) : w(Seeded(seed)) {
        dropper = &w.world().CreateObject("dropper").AddComponent<Dropper>();
    }
    static EngineSettings Seeded(std::uint64_t seed) {
        EngineSettings s;
        s.seed = seed;
        return s;
    }
    // What was traced, without the wall clock.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        // Each event is taken by value, so erasing the wall clock changes only the copy.
        for (auto event : w.engine->trace.Events()) {
            event.erase("real");
            lines.push_back(event.dump());
        }
        return lines;
    }
    HeadlessWorld w;
    Dropper* dropper = nullptr;
};

std::vector<std::string> RunAlone(std::uint64_t seed, int frames) {
    DropWorld d(seed);
    d.w.Frames(frames);
    return d.Lines();
}

}  // namespace

TEST(EngineContext, InterleavedWorldsTraceWhatTheyTraceAlone) {
    constexpr int kFrames = 600;
    const auto aloneA = RunAlone(1, kFrames);
    const auto aloneB = RunAlone(2, kFrames);
    // Guards the comparisons below: near-empty traces, or seeds that made no difference, would let
    // them pass without proving anything.
    ASSERT_GT(aloneA.size(), 20u);
    ASSERT_NE(aloneA, aloneB);

    DropWorld a(1);
    DropWorld b(2);
    for (int i = 0; i < kFrames; ++i) {
        a.w.Frames(1);
        b.w.Frames(1);
        // Entering the other engine between frames must not matter either.
        if (i % 7 == 0) b.w.engine->Enter();
    }
    EXPECT_EQ(a.Lines(), aloneA);
    EXPECT_EQ(b.Lines(), aloneB);
    const auto spawns = std::count_if(aloneA.begin(), aloneA.end(), [](const std::string& l) {
        return l.find("\"spawn\"") != std::string::npos;
    });
    // The count and the "spawn" event have no co_await between them, so they match even if the run
    // ends in mid-cycle.
    EXPECT_EQ(a.dropper->dropped, spawns) << "each counted its own drops";
}

TEST(EngineContext, RoutinesAndTweensRunOnTheirOwnWorldsClock) {
    HeadlessWorld a;
    HeadlessWorld b;
    Owner& inA = a.world().CreateObject("a").AddComponent<Owner>();
    Transform& moved = inA.transform();

    // Started while the other engine is the current one: still A's.
    b.engine->Enter();
    // No engine is named here: the tween has to find A through the transform it moves, and the one
    // below through its owner.
    Tweens::LocalMove(moved, {1, 0, 0}, 0.5f);
    float value = 0;
    Tweens::Float(inA, 0, 1, 0.5f, [&](float v) { value = v; });
    // Four times the tweens' length, so any tween wrongly given to B would have finished by now.
    b.Seconds(2);
    EXPECT_FLOAT_EQ(moved.localPosition.x, 0) << "B's frames do not advance A's tweens";
    EXPECT_FLOAT_EQ(value, 0);
    a.Seconds(0.5);
    EXPECT_FLOAT_EQ(moved.localPosition.x, 1);
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_EQ(b.engine->tweens.Kill(&moved), 0) << "B holds none of A's tweens";
}

TEST(EngineContext, EachEngineHasItsOwnGlobalsAndClearsThemWhenItGoes) {
    auto a = std::make_unique<HeadlessWorld>();
    Dropper& inA = a->world().CreateObject("a").AddComponent<Dropper>();
    EXPECT_EQ(publishedCounter, &inA.dropped);

    auto b = std::make_unique<HeadlessWorld>();
    // Making an engine also makes it current, so A's pointer is out of sight until A's next frame
    // brings it back.
    EXPECT_EQ(publishedCounter, nullptr) << "a new engine starts from the first values";
    Dropper& inB = b->world().CreateObject("b").AddComponent<Dropper>();

    a->Frames(1);
    EXPECT_EQ(publishedCounter, &inA.dropped);
    b->Frames(1);
    EXPECT_EQ(publishedCounter, &inB.dropped);

    // B goes while it is the current engine, so the global must fall back to A's value rather than
    // keep pointing into B's destroyed dropper.
    b.reset();
    EXPECT_EQ(publishedCounter, &inA.dropped) << "the engine left running is current again";
    a.reset();
    EXPECT_EQ(publishedCounter, nullptr);
    EXPECT_EQ(Engine::TryCurrent(), nullptr);
}
