/*
 * Plays key and pad presses back as pointer input, so the pointer system needs no knowledge of
 * buttons. Each frame Process maps the buttons to commands, and Begin either presses the control
 * that answers or queues a swipe. A press lasts as long as its button, kept in held_, while a
 * swipe is drained from steps_ one input a frame. Both count as Busy, which refuses a second
 * gesture. Targets are found with the same raycast that will later dispatch the injected input.
 */
#include "engine/input/CommandInput.h"

#include <array>
#include <string_view>

#include "engine/Engine.h"
#include "engine/input/CommandControl.h"
#include "engine/input/PointerSystem.h"
#include "engine/input/SwipeTarget.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

struct Binding {
    ButtonInput::Device device;
    std::string_view name;
    InputCommand command;
};

using Device = ButtonInput::Device;
// Matched on device and exact name, so a button that is not listed gives no command. Several
// buttons may share one command.
constexpr std::array kBindings{
    Binding{Device::Key, "Up", InputCommand::Up},
    Binding{Device::Key, "W", InputCommand::Up},
    Binding{Device::Key, "Left", InputCommand::Left},
    Binding{Device::Key, "A", InputCommand::Left},
    Binding{Device::Key, "Right", InputCommand::Right},
    Binding{Device::Key, "D", InputCommand::Right},
    Binding{Device::Key, "Return", InputCommand::Main},
    Binding{Device::Key, "Keypad Enter", InputCommand::Main},
    Binding{Device::Key, "Space", InputCommand::Main},
    Binding{Device::Key, "Escape", InputCommand::Back},
    Binding{Device::Key, "AC Back", InputCommand::Back},
    Binding{Device::Pad, "dpup", InputCommand::Up},
    Binding{Device::Pad, "stickup", InputCommand::Up},
    Binding{Device::Pad, "dpleft", InputCommand::Left},
    Binding{Device::Pad, "stickleft", InputCommand::Left},
    Binding{Device::Pad, "dpright", InputCommand::Right},
    Binding{Device::Pad, "stickright", InputCommand::Right},
    Binding{Device::Pad, "a", InputCommand::Main},
    Binding{Device::Pad, "b", InputCommand::Back},
    Binding{Device::Pad, "start", InputCommand::Start},
};

// Climbs from the hit object through its parents, so a hit on a child of the control counts as a
// hit on the control. A null hit is within nothing.
bool IsWithin(const GameObject* hit, const GameObject& root) {
    for (const Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

bool Usable(const GameObject& go) {
    return !go.destroyed() && go.activeInHierarchy();
}

}  // namespace

CommandInput::CommandInput(Engine& engine) : engine_(engine) {}

std::optional<InputCommand> CommandInput::CommandOf(const ButtonInput& button) {
    for (const Binding& b : kBindings)
        if (b.device == button.device && b.name == button.name) return b.command;
    return std::nullopt;
}

void CommandInput::Process(PlatformEvents& events) {
    issued_ = 0;
    // Taken before the buttons are read. In the frame that ends a gesture Busy turns false while
    // the final Up is still queued, and the platform's pointer must be held back in that frame
    // too.
    const bool wasBusy = Busy();
    for (const ButtonInput& button : events.buttons) {
        if (!button.down) {
            // Only the button that began the press ends it; releases of other buttons change
            // nothing.
            if (held_ && held_->device == button.device && held_->name == button.name) {
                engine_.input().Inject({PointerInput::Kind::Up, held_->at});
                held_.reset();
            }
            continue;
        }
        if (const std::optional<InputCommand> command = CommandOf(button)) Begin(button, *command);
    }
    // Runs after the buttons, so a swipe queued above sends its Down in this same frame. One input
    // a frame spreads the five steps (Down, three Moves, Up) over five frames.
    if (!steps_.empty()) {
        engine_.input().Inject(steps_.front());
        steps_.pop_front();
    }
    // The finger waits: a press of the platform's in the middle of a gesture would end it.
    if (wasBusy || Busy()) events.pointer.clear();
}

void CommandInput::Begin(const ButtonInput& button, InputCommand command) {
    // Start sets its own bit and then the bit of the command it becomes, so Issued answers true
    // for both.
    if (command == InputCommand::Start) {
        issued_ |= Bit(command);
        command = FindControl(InputCommand::Main) ? InputCommand::Main : InputCommand::Back;
    }
    issued_ |= Bit(command);
    // The command already counts as issued, even if no gesture may start. When the button of an
    // earlier frame's press came up in this batch, held_ is empty, but isDown stays true until the
    // queued Up is dispatched, so a new press waits for another button event.
    if (Busy() || engine_.input().isDown()) return;
    if (const std::optional<Reach> control = FindControl(command)) {
        engine_.input().Inject({PointerInput::Kind::Down, control->at});
        held_ = Held{button.device, button.name, control->at};
        return;
    }
    const bool direction =
        command == InputCommand::Up || command == InputCommand::Left || command == InputCommand::Right;
    if (!direction) return;
    if (const std::optional<Reach> target = FindSwipeTarget()) QueueSwipe(target->at, command);
}

// Steps are in window pixels with y down, so Up has a negative y. In a window 1000 high the travel
// is 120, sideways as well: a Left swipe moves to 40, 80 and 120 pixels left of the start, then
// releases at the last of these. The first Move already exceeds the pointer system's drag
// threshold of 10.
void CommandInput::QueueSwipe(Vec2 from, InputCommand direction) {
    const float length = kSwipeShare * engine_.backend.WindowSize().y;
    const Vec2 by = direction == InputCommand::Up     ? Vec2{0, -length}
                    : direction == InputCommand::Left ? Vec2{-length, 0}
                                                      : Vec2{length, 0};
    steps_.push_back({PointerInput::Kind::Down, from});
    for (int i = 1; i <= kSwipeMoves; ++i)
        steps_.push_back({PointerInput::Kind::Move, from + by * (static_cast<float>(i) / kSwipeMoves)});
    steps_.push_back({PointerInput::Kind::Up, from + by});
}

// Gives the point back only if a press there would land on the object or a child of it. The
// raycast wants a bottom-left origin, so y is flipped: 300 in a window 1000 high becomes 700.
// While the pointer system is blocked the raycast hits nothing, so no object is reachable.
std::optional<CommandInput::Reach> CommandInput::Hits(const GameObject& go, Vec2 at, int layer) const {
    const Vec2 window = engine_.backend.WindowSize();
    if (at.x < 0 || at.y < 0 || at.x >= window.x || at.y >= window.y) return std::nullopt;
    // Only what a press there would reach: nothing drawn above may cover it.
    if (!IsWithin(engine_.input().RaycastAt({at.x, window.y - at.y}), go)) return std::nullopt;
    return Reach{at, layer};
}

std::optional<CommandInput::Reach> CommandInput::Reachable(const GameObject& go) const {
    const auto& hits = engine_.render().uiHits();
    // From the last UI hit, the topmost, to the first. If the centre of one rectangle is covered,
    // the next lower one of the same object gets its chance.
    for (std::size_t i = hits.size(); i-- > 0;) {
        if (!IsWithin(engine_.world.Get(hits[i].object), go)) continue;
        const Rect& r = hits[i].rect;
        if (auto reach = Hits(go, {r.x + r.w / 2, r.y + r.h / 2}, static_cast<int>(i))) return reach;
    }
    // With no reachable UI rectangle, the collider on the object itself is tried, at its offset
    // centre as the main camera shows it. Layer -1 ranks it below UI hits, which start at 0.
    const BoxCollider2D* collider = go.GetComponent<BoxCollider2D>();
    const Camera* camera = engine_.render().mainCamera();
    if (!collider || !collider->isActiveAndEnabled() || !camera) return std::nullopt;
    const Vec3 centre = go.transform().TransformPoint({collider->offset.x, collider->offset.y, 0});
    const Vec3 screen = camera->WorldToScreenPoint(centre);
    return Hits(go, {screen.x, engine_.backend.WindowSize().y - screen.y}, -1);
}

std::optional<CommandInput::Reach> CommandInput::FindControl(InputCommand command) const {
    std::optional<Reach> best;
    int bestPriority = 0;
    for (const GameObject* go : engine_.world.Objects()) {
        if (!Usable(*go)) continue;
        const CommandControl* control = go->GetComponent<CommandControl>();
        if (!control || !control->isActiveAndEnabled() || !control->Answers(command)) continue;
        const std::optional<Reach> reach = Reachable(*go);
        if (!reach) continue;
        // Priority 1 on layer 2 beats priority 0 on layer 9; at equal priority layer 9 wins. Both
        // comparisons are strict, so on a full tie, such as two world controls on layer -1, the
        // earlier in Objects() stays.
        const bool wins = !best || control->priority > bestPriority ||
                          (control->priority == bestPriority && reach->layer > best->layer);
        if (!wins) continue;
        best = reach;
        bestPriority = control->priority;
    }
    return best;
}

std::optional<CommandInput::Reach> CommandInput::FindSwipeTarget() const {
    // The newest reachable one: the object that came into play last.
    std::optional<Reach> found;
    // There is no early exit: a later match replaces the one before, so the result depends on the
    // order of Objects().
    for (const GameObject* go : engine_.world.Objects()) {
        if (!Usable(*go)) continue;
        const SwipeTarget* target = go->GetComponent<SwipeTarget>();
        if (!target || !target->isActiveAndEnabled()) continue;
        if (const std::optional<Reach> reach = Reachable(*go)) found = reach;
    }
    return found;
}

}  // namespace engine
