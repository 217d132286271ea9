#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <random>

#include "engine/object/ObjectId.h"
#include "engine/platform/Backend.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine
class MenuUI;

struct AutoplayOptions {
    std::optional<int> miss;  // answer this object of each run wrongly (1 = the first)
    std::optional<int> idle;  // leave this object of each run to time out
    bool ads = false;         // press the result window's advert button
    bool unlock = false;      // pay for character 2 at the ATM once the bank holds its price
    std::optional<int> runs;  // stop after this many runs
};

// A bot that plays as a person would, through the real pointer path: it presses the
// menu's play button, swipes each object at a random moment of its reaction time, goes
// home from the result window and starts again. Its draws come from the game's seed.
// Asked to unlock, it selects character 2 once the bank holds its price, holds the ATM
// until it is paid and plays that character from then on.
class Autoplay {
public:
    Autoplay(engine::Engine& engine, AutoplayOptions options);
    // Once per frame, after the platform's own events: adds the bot's pointer inputs.
    void Feed(engine::PlatformEvents& events);
    // Every asked-for run has ended and the menu is back.
    bool Finished() const { return finished_; }
    int runsDone() const { return runsDone_; }

private:
    enum class Phase { Menu, Playing, Result, Advert, Home };
    enum class Answer { Right, Wrong, None };

    void InMenu();
    // Selecting character 2 and paying for it; true while that keeps the bot busy.
    bool Unlocking(MenuUI& menu);
    void InRun();
    void InResult();
    void InAdvert();
    void GoingHome();
    // The centre of the target's (or a child's) pointer area on the last frame, if drawn.
    std::optional<engine::Vec2> HitPoint(const engine::GameObject& target) const;
    bool Click(const engine::GameObject& target);
    void Swipe(engine::Vec2 from, engine::Vec2 by);
    double Now() const;

    engine::Engine& engine_;
    AutoplayOptions options_;
    std::mt19937 random_;
    std::deque<engine::PointerInput> steps_;
    Phase phase_ = Phase::Menu;
    int runsDone_ = 0;
    bool finished_ = false;

    // The object in play and the plan for it.
    engine::ObjectId object_;
    int objectsThisRun_ = 0;
    Answer answer_ = Answer::Right;
    double spawnedAt_ = 0, answerAt_ = -1;
    bool answered_ = false;
    bool advertPressed_ = false;
    double phaseSince_ = 0;
    double advertSeenAt_ = -1;
    // Where the ATM is held down, while it is.
    std::optional<engine::Vec2> holdingAt_;
    bool unlocked_ = false;
};
