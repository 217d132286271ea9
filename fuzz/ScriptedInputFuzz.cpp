// The --input script: any text either loads or is refused with "SOURCE:LINE: reason", and a
// loaded script only ever presses inside the window.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "Require.h"
#include "app/ScriptFeeder.h"
#include "app/ScriptedInput.h"

namespace {

constexpr engine::Vec2 kWindow{ScriptedInput::kWidth, ScriptedInput::kHeight};

void CheckFrame(const engine::PlatformEvents& events) {
    // Interpolated swipe points may round a hair past an edge.
    constexpr float kSlack = 1e-3f;
    for (const engine::PointerInput& p : events.pointer) {
        fuzz::Require(std::isfinite(p.position.x) && std::isfinite(p.position.y), "pointer positions are finite");
        fuzz::Require(p.position.x >= -kSlack && p.position.x <= kWindow.x + kSlack && p.position.y >= -kSlack &&
                          p.position.y <= kWindow.y + kSlack,
                      "pointer positions lie inside the script window");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto script = ScriptedInput::Parse(text, "script.txt", error);
    if (!script) {
        fuzz::Require(error.rfind("script.txt:", 0) == 0, "a refusal names the script and the line");
        return 0;
    }
    fuzz::Require(error.empty(), "a loaded script reports no error");

    ScriptFeeder feeder(std::move(*script));
    engine::PlatformEvents events;
    // Ten seconds of frames, then jumps far ahead: everything due must come out sane.
    for (int frame = 0; frame <= 600; ++frame) {
        events.Clear();
        feeder.Feed(frame / 60.0, kWindow, events);
        CheckFrame(events);
    }
    for (double later : {1e6, 1e300, std::numeric_limits<double>::max()}) {
        events.Clear();
        feeder.Feed(later, kWindow, events);
        CheckFrame(events);
    }
    return 0;
}
