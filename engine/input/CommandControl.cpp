/*
 * Sets the priority, then passes the listed commands to Answer in order.
 */
#include "engine/input/CommandControl.h"

namespace engine {

CommandControl::CommandControl(std::initializer_list<InputCommand> commands, int priority_)
    : priority(priority_) {
    for (InputCommand command : commands) Answer(command);
}

}  // namespace engine
