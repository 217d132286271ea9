// The --input script: any text either loads or is refused with "SOURCE:LINE: reason", and a
// loaded script only ever presses inside the window.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "Require.h"
#include "app/ScriptedInput.h"

namespace {

struct Window {
    float x, y;
};
constexpr Window kWindow{ScriptedInput::kWidth, ScriptedInput::kHeight};

void CheckFrame(const ScriptedFrameInput& frame) {
    // Interpolated swipe points may round a hair past an edge.
    constexpr float kSlack = 1e-3f;
    for (const PointerSample& p : frame.pointer) {
        if (p.kind == PointerSample::Kind::Tap) {
            fuzz::Require(!p.target.empty(), "a tap names what it presses");
            continue;
        }
        fuzz::Require(std::isfinite(p.x) && std::isfinite(p.y), "pointer positions are finite");
        fuzz::Require(
            p.x >= -kSlack && p.x <= kWindow.x + kSlack && p.y >= -kSlack && p.y <= kWindow.y + kSlack,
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

    ScriptedFrameInput frame;
    // Ten seconds of frames, then jumps far ahead: everything due must come out sane.
    for (int n = 0; n <= 600; ++n) {
        frame = {};
        script->Advance(n / 60.0, frame);
        CheckFrame(frame);
    }
    for (double later : {1e6, 1e300, std::numeric_limits<double>::max()}) {
        frame = {};
        script->Advance(later, frame);
        CheckFrame(frame);
    }
    return 0;
}
