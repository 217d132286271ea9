#pragma once
#include <initializer_list>

#include "engine/input/InputCommand.h"
#include "engine/object/Component.h"

namespace engine {

// Marks a control that keys and game-controller buttons press as a finger would: a press at
// the centre of what the pointer would hit of it when the button goes down, the release when
// the button comes up. Only a control the pointer could reach there (shown, not covered) counts.
class CommandControl : public ComponentOf<CommandControl> {
public:
    CommandControl() = default;
    CommandControl(std::initializer_list<InputCommand> commands, int priority = 0);

    bool Answers(InputCommand command) const { return (mask_ & Bit(command)) != 0; }
    void Answer(InputCommand command) { mask_ |= Bit(command); }

    // Of two reachable controls answering one command, the higher priority wins, then the one
    // drawn on top.
    int priority = 0;

private:
    static constexpr unsigned Bit(InputCommand command) { return 1u << static_cast<unsigned>(command); }
    unsigned mask_ = 0;
};

}  // namespace engine
