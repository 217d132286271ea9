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
    Sound{"drink.wav", drinkSound, false, false},         Sound{"toss.wav", tossSound, false, false},
    Sound{"fail.wav", failSound, false, false},           Sound{"gameover.wav", gameOverSound, false, false},
    Sound{"cup_table.wav", cupTableSound, false, false},  Sound{"slide.wav", slideSound, false, false},
    Sound{"coin_ticks.wav", coinTicksSound, false, true}, Sound{"button.wav", buttonSound, false, false},
    Sound{"music_loop.wav", musicLoop, true, true},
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
    if (sound.music) {
        scaleToPeak(buf, kMusicPeakDb);
        return buf;
    }
    // Limiting the peaks takes a little of the loudness back, so the two take turns.
    for (int pass = 0; pass < 6; ++pass) {
        scaleToLoudness(buf, kEffectLoudnessDb);
        limitPeaks(buf, kEffectCeilingDb, kEffectRelease, sound.loops);
    }
    return buf;
}

void writeAll(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    for (const Sound& sound : sounds()) writeWav(dir / sound.file, render(sound), kSampleRate);
}

}  // namespace synth
