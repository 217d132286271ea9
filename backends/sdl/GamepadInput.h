#pragma once
#include <SDL.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/Backend.h"

namespace engine {

// Game controllers through SDL's game-controller layer, opened as they are plugged in: their
// buttons and the left stick's four directions become button changes. A controller pulled out
// releases whatever it held, so nothing stays pressed.
class GamepadInput {
public:
    // Tilt (of the axis range) that presses a stick direction, and below which it is released.
    static constexpr float kStickPress = 0.5f;
    static constexpr float kStickRelease = 0.3f;

    GamepadInput();
    ~GamepadInput();
    GamepadInput(const GamepadInput&) = delete;
    GamepadInput& operator=(const GamepadInput&) = delete;

    // True when EVENT was a game controller's; its changes are appended to OUT.
    bool Handle(const SDL_Event& event, std::vector<ButtonInput>& out);
    // Controllers open now.
    int Connected() const;

private:
    struct Pad {
        SDL_GameController* handle = nullptr;
        std::set<std::string> held;
    };
    void Change(SDL_JoystickID which, std::string name, bool down, std::vector<ButtonInput>& out);
    void Axis(const SDL_ControllerAxisEvent& event, std::vector<ButtonInput>& out);
    void Added(int deviceIndex);
    void Removed(SDL_JoystickID which, std::vector<ButtonInput>& out);

    bool started_ = false;
    std::map<SDL_JoystickID, Pad> pads_;
};

}  // namespace engine
