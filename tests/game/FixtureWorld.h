#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "game/ui/UiLib.h"
#include "support/HeadlessWorld.h"
#include "tests/game/FixtureParts.h"

namespace fixture_parts {

// The headless engine under a game fixture, with the builders and trace readings the
// fixtures share. Opens the UI input gate and seeds the random numbers; at the end puts the
// gate and the time scale back for the next test.
class FixtureWorld {
public:
    explicit FixtureWorld(std::uint64_t seed) {
        UiLib::isTrigger = true;
        engine::Random::Seed(seed);
    }
    ~FixtureWorld() {
        UiLib::isTrigger = true;
        engine::Time::SetTimeScale(1);
    }
    FixtureWorld(const FixtureWorld&) = delete;
    FixtureWorld& operator=(const FixtureWorld&) = delete;

    testing_support::HeadlessWorld w;

    std::vector<nlohmann::ordered_json> Events(std::string_view kind) const {
        return w.engine->trace.Events(kind);
    }
    std::vector<std::string> Sounds() const { return SoundNames(w.engine->trace); }

protected:
    engine::GameObject& Make(const std::string& name, engine::Transform* parent = nullptr) {
        return w.world().CreateObject(name, parent);
    }
    template <class T>
    T& UiElement(const std::string& name, engine::Transform* parent, engine::Vec2 at) {
        return MakeUiElement<T>(w.world(), name, parent, at);
    }
};

}  // namespace fixture_parts
