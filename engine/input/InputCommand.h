#pragma once

namespace engine {

// What a key or a game-controller button asks for, whatever the screen. The screens say
// which of their controls answers each (CommandControl); direction commands no control takes
// swipe the object a SwipeTarget marks.
enum class InputCommand {
    Up,
    Left,
    Right,
    Main,   // the screen's main control (Play, Got it, Resume, Home)
    Back,   // pause, or close the open window
    Start,  // a controller's Start: Main, or Back on a screen whose controls answer no Main
};

}  // namespace engine
