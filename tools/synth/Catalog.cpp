#include "tools/synth/Catalog.h"

#include <array>

#include "tools/synth/Effects.h"
#include "tools/synth/Mix.h"
#include "tools/synth/Music.h"
#include "tools/synth/Wav.h"

namespace synth {

namespace {

// Keep in step with the output list in CMakeLists.txt; the tests compare the two.
constexpr std::array kSounds{
    Sound{"drink.wav", drinkSound, -3.0, false},
    Sound{"toss.wav", tossSound, -3.0, false},
    Sound{"fail.wav", failSound, -3.0, false},
    Sound{"gameover.wav", gameOverSound, -3.0, false},
    Sound{"cup_table.wav", cupTableSound, -3.0, false},
    // The scene-change swish sits under the action rather than on top of it.
    Sound{"slide.wav", slideSound, -6.0, false},
    // Ticks and clicks repeat a lot, so they stay quieter.
    Sound{"coin_ticks.wav", coinTicksSound, -8.0, true},
    Sound{"button.wav", buttonSound, -8.0, false},
    Sound{"music_loop.wav", musicLoop, -3.0, true},
};

}  // namespace

std::span<const Sound> sounds() {
    return kSounds;
}

Buffer render(const Sound& sound) {
    Buffer buf = sound.recipe();
    if (!sound.loops) {
        removeRumble(buf);
        fadeEdges(buf, 0.0015, 0.015);
    }
    scaleToPeak(buf, sound.peakDb);
    return buf;
}

void writeAll(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    for (const Sound& sound : sounds()) writeWav(dir / sound.file, render(sound), kSampleRate);
}

}  // namespace synth
