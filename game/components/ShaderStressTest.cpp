#include "game/components/ShaderStressTest.h"

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/object/LinkCheck.h"
#include "engine/platform/Log.h"

void ShaderStressTest::Start() {
    lastInterval = engine().time.realNow;
    frames = 0;
}

void ShaderStressTest::Update() {
    cam->Render();
    ++frames;
    // Real time is read in single precision; the sums below are in double.
    const double now = static_cast<float>(engine().time.realNow);
    // Strictly past the end: a frame landing on it still belongs to the running interval.
    if (lastInterval + updateInterval < now) {
        fps = static_cast<float>(frames / (now - lastInterval));
        frames = 0;
        lastInterval = now;
    }
    engine::Log::Debug(fmt::format("{}", fps));
}

void ShaderStressTest::OnCopied(const engine::CopyMap& map) {
    cam = map.Map(cam);
}

void ShaderStressTest::CheckLinks(engine::LinkCheck& check) const {
    check.Need(cam, "cam");
}
