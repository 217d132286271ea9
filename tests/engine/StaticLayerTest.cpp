#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "backends/media/StaticLayer.h"

namespace {

// Costs in pixels of one 100 x 100 screen, as in a run: without the layer every quad is drawn,
// about 1.4 screens; with it, its copy plus what changed drawn into it.
constexpr std::uint64_t kScreen = 10'000, kWithout = 14'000;

// One character per frame: s steady (a falling object), c the breathing character changed
// too (almost half a screen to draw again), x everything moving (a slide, a shake).
std::string Decisions(const std::string& frames) {
    engine::StaticLayer layer(nullptr);
    std::string pays;
    for (const char frame : frames) {
        const std::uint64_t changed = frame == 's' ? 500 : frame == 'c' ? 4'500 : kWithout;
        pays += layer.Pays(kScreen + changed, kWithout) ? 'y' : 'n';
    }
    return pays;
}

}  // namespace

TEST(StaticLayer, PaysOverTheLastFewFramesNotJustThisOne) {
    struct Case {
        const char* frames;
        const char* pays;
        const char* why;
    };
    const Case cases[] = {
        {"ssssss", "yyyyyy", "steady frames"},
        {"sscscsccsc", "yyyyyyyyyy", "a large change now and then keeps the layer"},
        {"ssssxxxxxssssss", "yyyynnnnnnnnnyy", "a slide gives it up; five steady frames take it up again"},
        {"xxxxxxxx", "nnnnnnnn", "a slide from the start never pays"},
    };
    for (const Case& c : cases) EXPECT_EQ(Decisions(c.frames), c.pays) << c.why;
}
