#pragma once
#include <deque>
#include <optional>
#include <string>

#include "engine/input/InputCommand.h"
#include "engine/math/Vector.h"
#include "engine/platform/Backend.h"

namespace engine {

class Engine;
class GameObject;

// Keys and game-controller buttons turned into what a finger would do, so that the game sees
// only pointer events: a command presses the reachable control that answers it (a
// CommandControl) for as long as its button is held, and a direction command that no control
// takes swipes the reachable SwipeTarget. One gesture at a time; none while a finger or the
// mouse is down, and the platform's pointer waits while a gesture holds it.
class CommandInput {
public:
    explicit CommandInput(Engine& engine);
    CommandInput(const CommandInput&) = delete;
    CommandInput& operator=(const CommandInput&) = delete;

    // Frame step, after the platform's events and the app's hooks, before pointer dispatch:
    // reads this frame's buttons and injects the pointer inputs of the gesture under way.
    void Process(PlatformEvents& events);
    // A button of this frame gave COMMAND, whether or not a control took it; a Start counts as
    // the Main or Back it pressed as. Valid from Process to the next frame.
    bool Issued(InputCommand command) const { return (issued_ & Bit(command)) != 0; }
    // A gesture of a button holds the pointer.
    bool Busy() const { return held_.has_value() || !steps_.empty(); }

    // The command a button gives; none for buttons the game has no use for.
    static std::optional<InputCommand> CommandOf(const ButtonInput& button);

    // A swipe's travel as a share of the window's height, and the frames its moves take.
    static constexpr float kSwipeShare = 0.12f;
    static constexpr int kSwipeMoves = 3;

private:
    // Where a press would reach an object: window pixels, top-left origin, and how high it is
    // drawn (its place among the UI hits; -1 for the world).
    struct Reach {
        Vec2 at;
        int layer = -1;
    };
    struct Held {
        ButtonInput::Device device;
        std::string name;
        Vec2 at;
    };

    static constexpr unsigned Bit(InputCommand command) { return 1u << static_cast<unsigned>(command); }
    void Begin(const ButtonInput& button, InputCommand command);
    std::optional<Reach> Reachable(const GameObject& go) const;
    std::optional<Reach> Hits(const GameObject& go, Vec2 at, int layer) const;
    // Where the winning reachable control answering COMMAND is pressed.
    std::optional<Reach> FindControl(InputCommand command) const;
    std::optional<Reach> FindSwipeTarget() const;
    void QueueSwipe(Vec2 from, InputCommand direction);

    Engine& engine_;
    unsigned issued_ = 0;
    std::optional<Held> held_;
    std::deque<PointerInput> steps_;  // a swipe's inputs still to come, one a frame
};

}  // namespace engine
