#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Camera.h"

// A frame-rate meter under load: renders `cam` once more every frame and logs the rate of the
// last closed interval of real time on every frame (0 until the first one closes).
class ShaderStressTest : public engine::ComponentOf<ShaderStressTest> {
public:
    engine::Ref<engine::Camera> cam;
    // Seconds of real time per measurement.
    float updateInterval = 0.5f;

    void Start() override;
    void Update() override;
    void OnCopied(const engine::CopyMap& map) override;

    // Frames per second over the last closed interval.
    float rate() const { return fps; }

    void CheckLinks(engine::LinkCheck& check) const override;

private:
    double lastInterval = 0;
    int frames = 0;
    float fps = 0;
};
