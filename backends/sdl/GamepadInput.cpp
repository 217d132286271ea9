/*
 * Turns SDL controller events into named press and release changes appended to the caller's list.
 * Handle sorts each event by type. Buttons and stick directions both end in Change, which checks
 * the pad's held set so that only real transitions get through. Pads are keyed by SDL's joystick
 * instance id, and Removed releases what a pad still held before its entry goes.
 */
#include "backends/sdl/GamepadInput.h"

#include <cmath>

#include "engine/platform/Log.h"

namespace engine {

namespace {
// SDL axis values run from -32768 to 32767, so a full negative tilt comes out a hair beyond -1,
// which the threshold tests accept.
constexpr float kAxisRange = 32767.0f;
}

GamepadInput::GamepadInput() {
    // Controllers plugged in already arrive as added events once the subsystem is up.
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // Failure is not fatal: started_ stays false and the destructor then leaves the subsystem
    // alone.
    if (!started_) Log::Debug("No game controller support: {}", SDL_GetError());
}

GamepadInput::~GamepadInput() {
    // Handles are closed before the subsystem that owns them is shut down.
    for (auto& [id, pad] : pads_)
        if (pad.handle) SDL_GameControllerClose(pad.handle);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

int GamepadInput::Connected() const {
    int n = 0;
    for (const auto& [id, pad] : pads_)
        if (pad.handle) ++n;
    return n;
}

bool GamepadInput::Handle(const SDL_Event& event, std::vector<ButtonInput>& out) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For an added event `which` is a device index; in the other controller events it is
            // the instance id. The two must not be mixed as keys of pads_.
            Added(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            Removed(event.cdevice.which, out);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const char* name = SDL_GameControllerGetStringForButton(
                static_cast<SDL_GameControllerButton>(event.cbutton.button));
            // A button SDL has no name for changes nothing, but the event still counts as handled.
            if (name) Change(event.cbutton.which, name, event.type == SDL_CONTROLLERBUTTONDOWN, out);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION:
            Axis(event.caxis, out);
            return true;
        default:
            return false;
    }
}

void GamepadInput::Change(SDL_JoystickID which, std::string name, bool down, std::vector<ButtonInput>& out) {
    // Indexing creates an entry for an id not seen before. Its handle stays null, so Connected
    // does not count it.
    std::set<std::string>& held = pads_[which].held;
    // Only changes: a stick resting past the mark, or a repeated report, presses once.
    if (down == held.contains(name)) return;
    if (down)
        held.insert(name);
    else
        held.erase(name);
    // The name is moved only here, after the held set has taken its own copy.
    out.push_back({ButtonInput::Device::Pad, std::move(name), down});
}

void GamepadInput::Axis(const SDL_ControllerAxisEvent& event, std::vector<ButtonInput>& out) {
    const bool across = event.axis == SDL_CONTROLLER_AXIS_LEFTX;
    if (!across && event.axis != SDL_CONTROLLER_AXIS_LEFTY) return;
    // A raw value of 16384 gives just over 0.5 and presses. The direction then stays held at 0.4
    // and is released from 9830 down, just under 0.3, so a stick trembling near one mark does not
    // flicker.
    const float tilt = static_cast<float>(event.value) / kAxisRange;
    // SDL's y axis grows downwards.
    const char* negative = across ? "stickleft" : "stickup";
    const char* positive = across ? "stickright" : "stickdown";
    // A reference to the live set, which Change updates during the loop. Both directions are
    // tested on every report, so a jump from full left to full right releases one and presses the
    // other.
    const std::set<std::string>& held = pads_[event.which].held;
    for (const auto& [name, sign] : {std::pair{negative, -1.0f}, std::pair{positive, 1.0f}}) {
        const float along = tilt * sign;
        if (!held.contains(name) && along >= kStickPress)
            Change(event.which, name, true, out);
        else if (held.contains(name) && along < kStickRelease)
            Change(event.which, name, false, out);
    }
}

void GamepadInput::Added(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::Warning("A game controller was plugged in but cannot be opened: {}", SDL_GetError());
        return;
    }
    // Later events name the pad by this instance id, not by the device index it was opened with.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    Pad& pad = pads_[id];
    // SDL counts repeated opens of one device, so this close only undoes the open above and the
    // stored handle stays usable.
    if (pad.handle) {
        // Already open (reported at start and again): keep one handle.
        SDL_GameControllerClose(controller);
        return;
    }
    pad.handle = controller;
    const char* name = SDL_GameControllerName(controller);
    Log::Debug("Game controller connected: {}", name ? name : "unnamed");
}

void GamepadInput::Removed(SDL_JoystickID which, std::vector<ButtonInput>& out) {
    const auto found = pads_.find(which);
    if (found == pads_.end()) return;
    // Walks a copy, because Change erases each name from the held set and would invalidate an
    // iterator over it.
    for (const std::string& name : std::set<std::string>(found->second.held)) Change(which, name, false, out);
    if (found->second.handle) {
        SDL_GameControllerClose(found->second.handle);
        Log::Debug("Game controller disconnected");
    }
    pads_.erase(found);
}

}  // namespace engine
