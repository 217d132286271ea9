#pragma once
#include <functional>

#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/sdk/ads/AdTypes.h"

namespace engine {
class TextLabel;
}

namespace engine::sdk {

// The desktop's full-screen advert: a dark panel with "Test Ad", a countdown on unscaled
// time and a close control in the top-right corner, on a canvas above everything. While it
// shows, the game's input is blocked and its sound held; the close control is therefore hit-tested here, on
// the frame's pointer inputs (platform and scripted ones, which the blocked pointer system does not hand to
// any object), and the Back command (Escape, the back key, a controller's B) closes it too.
class FullScreenAdView : public ComponentOf<FullScreenAdView> {
public:
    static constexpr int kSortingOrder = 32000;

    // Builds the view in the engine's world and blocks its input until it closes.
    static FullScreenAdView& Open(Engine& engine, AdFormat format, float countdownSeconds,
                                  std::function<void()> onCountdownEnd, std::function<void()> onClosed);

    // The close control, window pixels, top-left origin.
    Rect CloseRect() const;

    void Update() override;
    void OnDestroy() override;

private:
    void Build();
    void ShowRemaining();
    bool CloseRequested();
    void Close();

    AdFormat format_ = AdFormat::Interstitial;
    float remaining_ = 0;
    int shownSeconds_ = -1;
    bool countdownDone_ = false;
    bool pressedOnClose_ = false;
    bool closed_ = false;
    Ref<TextLabel> countdown_;
    std::function<void()> onCountdownEnd_;
    std::function<void()> onClosed_;
};

}  // namespace engine::sdk
