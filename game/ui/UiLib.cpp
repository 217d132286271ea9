/*
 * Runs the window zoom and the number count-up as tweens that go on after the call returns.
 * ZoomWindows starts two of equal length, one on the window's scale and one on the backdrop's
 * colour, and hangs the caller's callback on the colour tween. Neither function touches the input
 * gate, so a caller that closed it has to reopen it, for instance in that callback.
 */
#include "game/ui/UiLib.h"

#include <cmath>
#include <utility>

#include "engine/EngineScoped.h"
#include "engine/object/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/TweenManager.h"

using engine::Color;
using engine::Ease;
using engine::Ref;
namespace Tweens = engine::Tweens;
using engine::UpdateMode;
using engine::Vec3;

// The gate is shared by every control of one game; each engine has its own.
static const engine::EngineScoped scopedIsTrigger{UiLib::isTrigger};

namespace {
constexpr float kZoomSeconds = 0.3f;
}

void UiLib::ZoomWindows(engine::Transform& win, engine::Image& alpha, WinEventEnum e,
                        std::function<void()> ac) {
    if (e == WinEventEnum::Open) {
        alpha.color = Color::Black(1);
        alpha.gameObject().SetActive(true);
        // Scale zero is set before the window is activated, otherwise it could show at its
        // previous size before the tween's first step.
        win.localScale = Vec3{};
        win.gameObject().SetActive(true);
        Tweens::Scale(win, Vec3::One(), kZoomSeconds)
            .SetEase(Ease::OutBack)
            .SetLoops(1)
            .SetUpdate(UpdateMode::Unscaled);
        // OutBack runs past its end value and returns, so the alpha dips a little below 0.8 before
        // it settles there.
        auto fade = Tweens::Colour(alpha, Color::Black(0.8f), kZoomSeconds)
                        .SetEase(Ease::OutBack)
                        .SetLoops(1)
                        .SetUpdate(UpdateMode::Unscaled);
        if (ac) fade.OnComplete(std::move(ac));
        return;
    }
    // The completion runs later, when either object may be gone; a Ref can be tested then, a plain
    // reference could not.
    Ref<engine::GameObject> window(win.gameObject());
    Ref<engine::GameObject> backdrop(alpha.gameObject());
    Tweens::Scale(win, Vec3{}, kZoomSeconds)
        .SetEase(Ease::InBack)
        .SetLoops(1)
        .SetUpdate(UpdateMode::Unscaled)
        .OnComplete([window, backdrop] {
            // Hidden at the end, since deactivating earlier would cut off the zoom-out.
            if (window) window->SetActive(false);
            if (backdrop) backdrop->SetActive(false);
        });
    auto fade = Tweens::Colour(alpha, Color::Black(0), kZoomSeconds)
                    .SetEase(Ease::InBack)
                    .SetLoops(1)
                    .SetUpdate(UpdateMode::Unscaled);
    if (ac) fade.OnComplete(std::move(ac));
}

void UiLib::DigitalAnimation(engine::TextLabel& label, float _sec, int _defaultValue, int _targetValue,
                             std::function<void()> ac) {
    Ref<engine::TextLabel> target(label);
    // 64 bits, because the distance between two ints can exceed an int: from -2,000,000,000 to
    // 2,000,000,000 is 4,000,000,000.
    const long long from = _defaultValue;
    const long long span = static_cast<long long>(_targetValue) - from;
    auto sequence = Tweens::NewSequence(label).SetAutoKill(false);
    // Tweening the progress, not the value, keeps every int exact (a float holds only 24 bits).
    Tweens::Append(
        sequence, Tweens::Float(label, 0, 1, _sec, [target, from, span](float p) {
            // Counting 10 to 20, progress 0.55 gives floor(5.5) = 5 and shows 15. Counting 20 to
            // 10, floor(-5.5) = -6 shows 14. Progress 1 gives exactly the target.
            if (target)
                target->SetNumber(from + static_cast<long long>(std::floor(static_cast<double>(p) * span)));
        }));
    if (ac) sequence.OnComplete(std::move(ac));
}
