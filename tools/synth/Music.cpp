/*
 * Renders the looping background music from tables written in eighth notes. musicLoop fills four
 * stems of the loop's full length, adds a wrapping echo to the lead and chords, mixes the stems,
 * removes the offset and limits the peaks. Positions go through atEighth, which applies the swing,
 * so the parts stay together. Notes are added with mixWrapped, so a tail that passes the end rings
 * on at the start. One Rng serves the chords and then the drums, so the order of those calls
 * affects the noise.
 */
#include "tools/synth/Music.h"

#include <array>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tools/synth/Mix.h"

namespace synth {

namespace {

constexpr double kBeatSeconds = 60.0 / kMusicBpm;
// Off-beat eighths land a touch late, which is most of the bounce.
constexpr double kSwing = 0.55;

// Seconds from the loop start to a position counted in eighth notes.
double atEighth(double eighths) {
    // Each beat is split 55 to 45 rather than evenly: position 2 is beat 1, position 3 is 1.55
    // beats and position 4 is beat 2. Fractions of an eighth are stretched in proportion, so 2.5
    // gives 1.275.
    const double beat = std::floor(eighths / 2.0);
    const double within = eighths / 2.0 - beat;
    const double swung =
        within < 0.5 ? within * 2.0 * kSwing : kSwing + (within - 0.5) * 2.0 * (1.0 - kSwing);
    return (beat + swung) * kBeatSeconds;
}

struct Chord {
    double root;                    // bass root, MIDI
    std::array<double, 4> strings;  // ukulele voicing in string order, high G first
};

constexpr Chord kC{48, {67, 60, 64, 72}};
constexpr Chord kAm{45, {69, 60, 64, 69}};
constexpr Chord kF{41, {69, 60, 65, 69}};
constexpr Chord kG{43, {67, 62, 67, 71}};
constexpr Chord kEm{40, {67, 64, 67, 71}};

// Bar by bar, in step with kMelody. A list longer than kMusicBars does not compile, but a shorter
// one does and leaves chords of zeros at the end.
constexpr std::array<Chord, kMusicBars> kChords{kC, kAm, kF,  kG,  kC, kAm, kF, kG,
                                                kF, kG,  kEm, kAm, kF, kG,  kC, kG};

// One bar per line: NOTE:EIGHTHS, "-" for a rest. Ends on the dominant so it falls back into bar 1.
constexpr std::array<std::string_view, kMusicBars> kMelody{
    "E5:1 G5:1 C6:2 B5:1 G5:1 E5:2",     "A5:1 G5:1 E5:2 C5:1 D5:1 E5:2",
    "F5:1 A5:1 C6:2 A5:1 F5:1 A5:2",     "G5:2 F5:1 E5:1 D5:2 -:2",
    "E5:1 G5:1 C6:2 B5:1 G5:1 E5:2",     "A5:1 G5:1 E5:2 C5:1 D5:1 E5:2",
    "F5:1 A5:1 C6:1 D6:1 C6:2 A5:2",     "B5:2 D6:2 G5:2 -:2",
    "A5:2 C6:2 A5:1 G5:1 F5:2",          "G5:2 B5:2 G5:1 F5:1 D5:2",
    "E5:1 G5:1 B5:2 A5:1 G5:1 E5:2",     "A5:3 G5:1 E5:2 C5:2",
    "F5:1 G5:1 A5:1 C6:1 -:1 C6:1 A5:2", "G5:1 A5:1 B5:1 D6:1 -:1 D6:1 B5:2",
    "C6:2 G5:1 E5:1 G5:1 C6:1 E6:2",     "D6:2 B5:1 G5:1 D5:2 -:2",
};

struct Note {
    double startEighth;
    double eighths;
    double midi;
};

double parsePitch(std::string_view name) {
    static constexpr std::array<int, 7> kFromA{9, 11, 0, 2, 4, 5, 7};  // A B C D E F G above C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') throw std::invalid_argument(std::string(name));
    int semis = kFromA[static_cast<std::size_t>(name[0] - 'A')];
    std::size_t pos = 1;
    if (name[pos] == '#' || name[pos] == 'b') {
        semis += name[pos] == '#' ? 1 : -1;
        ++pos;
    }
    const int octave = name[pos] - '0';
    // C4 is 12 * 5 + 0 = 60 and F#4 is 12 * 5 + 6 = 66. Octave numbers change at C, so A5 lies
    // above C5. The octave is read as a single digit.
    return 12.0 * (octave + 1) + semis;
}

std::vector<Note> melodyNotes() {
    std::vector<Note> notes;
    for (std::size_t bar = 0; bar < kMelody.size(); ++bar) {
        std::istringstream words{std::string(kMelody[bar])};
        std::string word;
        double slot = 8.0 * static_cast<double>(bar);
        const double barEnd = slot + 8.0;
        while (words >> word) {
            const auto colon = word.find(':');
            const double length = std::stod(word.substr(colon + 1));
            const std::string pitch = word.substr(0, colon);
            if (pitch != "-") notes.push_back({slot, length, parsePitch(pitch)});
            slot += length;
        }
        // Comparing doubles exactly works here because the lengths are small whole numbers. The
        // first bar counts 1 + 1 + 2 + 1 + 1 + 2 = 8, and a rest counts like a note. The check
        // stops a miscounted bar from going out unnoticed.
        if (slot != barEnd)
            throw std::logic_error("melody bar " + std::to_string(bar + 1) + " is not 8 eighths");
    }
    return notes;
}

long startSample(double eighths) {
    return samplesFor(atEighth(eighths));
}

// The same length takes a different time depending on where it starts: one eighth from an even
// position lasts 0.55 of a beat, from an odd one 0.45.
double spanSeconds(double fromEighth, double eighths) {
    return atEighth(fromEighth + eighths) - atEighth(fromEighth);
}

double timeAt(std::size_t i) {
    return static_cast<double>(i) / kSampleRate;
}

// Soft pulse with a vibrato that eases in, so held notes sing and short ones stay clean.
Buffer leadNote(double midi, double held) {
    constexpr double kRelease = 0.09;
    const double total = held + kRelease;
    Buffer out(static_cast<std::size_t>(samplesFor(total)));
    Osc pulse(Osc::Shape::Pulse, 0.3);
    Osc triangle(Osc::Shape::Triangle);
    Svf tone;
    double vib = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeAt(i);
        vib += 2.0 * kPi * 5.2 / kSampleRate;
        // There is no vibrato for the first 0.12 s. It then grows to 0.18 of a semitone at 0.32 s,
        // passing 0.09 at 0.22 s.
        const double depth = 0.18 * std::min(std::max((t - 0.12) / 0.2, 0.0), 1.0);
        const double hz = noteHz(midi + depth * std::sin(vib));
        const double raw = 0.55 * pulse.next(hz) + 0.6 * triangle.next(hz);
        const double level = 0.75 + 0.25 * std::exp(-t / 0.08);
        const double env = gate(t, 0.008, total, kRelease) * level;
        out[i] = static_cast<float>(tone.low(raw, 3000.0, 0.7) * env);
    }
    return out;
}

// Triangle bass with a little filtered pulse for definition on small speakers.
Buffer bassNote(double midi, double held) {
    constexpr double kRelease = 0.03;
    const double total = held + kRelease;
    Buffer out(static_cast<std::size_t>(samplesFor(total)));
    Osc triangle(Osc::Shape::Triangle);
    Osc pulse(Osc::Shape::Pulse, 0.125);
    Svf tone;
    const double hz = noteHz(midi);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeAt(i);
        const double raw = triangle.next(hz) + 0.2 * tone.low(pulse.next(hz), 700.0, 0.7);
        const double env = gate(t, 0.004, total, kRelease) * (0.8 + 0.2 * std::exp(-t / 0.06));
        out[i] = static_cast<float>(raw * env);
    }
    return out;
}

Buffer kickHit() {
    constexpr double kSeconds = 0.25;
    Buffer out(static_cast<std::size_t>(samplesFor(kSeconds)));
    Osc body(Osc::Shape::Sine);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeAt(i);
        const double hz = 48.0 + 100.0 * std::exp(-t / 0.025);
        out[i] =
            static_cast<float>(body.next(hz) * attackDecay(t, 0.0015, 0.085) * tailTaper(t, kSeconds, 0.05));
    }
    return out;
}

Buffer noiseHit(double seconds, double tau, double cutoffHz, bool bandPass, Rng& rng) {
    Buffer out(static_cast<std::size_t>(samplesFor(seconds)));
    Svf shape;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeAt(i);
        // One filter step yields both outputs and the flag picks one: addDrums asks for the band
        // output on beats two and four and the high output for the hats. The caller's rng moves on
        // with each sample, so repeated hits differ.
        const auto f = shape.process(rng.bipolar(), cutoffHz, bandPass ? 0.9 : 0.7);
        const double s = bandPass ? f.band : f.high;
        out[i] = static_cast<float>(s * attackDecay(t, 0.0008, tau) * tailTaper(t, seconds, 0.02));
    }
    return out;
}

// Kept apart until the mix so that the echo can reach the lead and chords without touching the
// bass and drums.
struct Stems {
    Buffer lead, chords, bass, drums;
};

void addLead(Buffer& lead) {
    for (const Note& n : melodyNotes()) {
        const double held = 0.9 * spanSeconds(n.startEighth, n.eighths);
        mixWrapped(lead, leadNote(n.midi, held), startSample(n.startEighth), 1.0);
    }
}

void addChords(Buffer& chords, Rng& rng) {
    struct Strum {
        double slot;
        bool down;
        double gain;
    };
    // The classic island strum: down, down-up, up-down-up.
    constexpr std::array<Strum, 6> kPattern{{
        {0, true, 1.0},
        {2, true, 0.8},
        {3, false, 0.55},
        {5, false, 0.6},
        {6, true, 0.8},
        {7, false, 0.55},
    }};
    constexpr double kStringGap = 0.011;
    constexpr double kDamp = 0.04;
    for (std::size_t bar = 0; bar < kChords.size(); ++bar) {
        const double barSlot = 8.0 * static_cast<double>(bar);
        for (std::size_t k = 0; k < kPattern.size(); ++k) {
            const Strum& s = kPattern[k];
            // The last strum of a bar rings to slot 8, which is the next bar's first downstroke.
            // The strum at slot 3 rings to 5, since slot 4 has none.
            const double next = k + 1 < kPattern.size() ? kPattern[k + 1].slot : 8.0;
            // A string rings until the next strum catches it again.
            const double rings = spanSeconds(barSlot + s.slot, next - s.slot) + kDamp;
            for (std::size_t string = 0; string < 4; ++string) {
                // A down strum takes strings 0, 1, 2, 3 and an up strum 3, 2, 1, 0. Whichever
                // comes first is the loudest; the fourth follows 33 ms later at 0.76 of its gain.
                const std::size_t order = s.down ? string : 3 - string;
                const double midi = kChords[bar].strings[order];
                Buffer note = pluck(noteHz(midi), rings, 1.6, s.down ? 0.45 : 0.3, rng);
                for (std::size_t i = 0; i < note.size(); ++i) {
                    note[i] *= static_cast<float>(gate(timeAt(i), 0.0015, rings, kDamp));
                }
                const long at =
                    startSample(barSlot + s.slot) + samplesFor(kStringGap * static_cast<double>(string));
                mixWrapped(chords, note, at, s.gain * (1.0 - 0.08 * static_cast<double>(string)));
            }
        }
    }
}

void addBass(Buffer& bass) {
    struct Step {
        double slot, eighths, interval;
    };
    // Root, fifth, octave bounce.
    constexpr std::array<Step, 6> kPattern{{
        {0, 2, 0},
        {2, 1, 7},
        {3, 1, 12},
        {4, 2, 0},
        {6, 1, 7},
        {7, 1, 12},
    }};
    for (std::size_t bar = 0; bar < kChords.size(); ++bar) {
        const double barSlot = 8.0 * static_cast<double>(bar);
        for (const Step& s : kPattern) {
            // The interval is in semitones above the root: over C, with root 48, the steps play
            // 48, 55 and 60, twice a bar. Holding for 80% of the step keeps the line bouncy.
            const double held = 0.8 * spanSeconds(barSlot + s.slot, s.eighths);
            mixWrapped(bass, bassNote(kChords[bar].root + s.interval, held), startSample(barSlot + s.slot),
                       s.slot == 0 ? 1.0 : 0.85);
        }
    }
}

void addDrums(Buffer& drums, Rng& rng) {
    const Buffer kick = kickHit();
    for (int bar = 0; bar < kMusicBars; ++bar) {
        const double barSlot = 8.0 * bar;
        const bool turnaround = bar % 8 == 7;
        mixWrapped(drums, kick, startSample(barSlot), 1.0);
        mixWrapped(drums, kick, startSample(barSlot + 4), 0.9);
        if (turnaround) mixWrapped(drums, kick, startSample(barSlot + 7), 0.6);
        for (double slot : {2.0, 6.0}) {
            mixWrapped(drums, noiseHit(0.2, 0.05, 1800.0, true, rng), startSample(barSlot + slot), 0.5);
        }
        for (int slot = 0; slot < 8; ++slot) {
            const bool off = slot % 2 == 1;
            // The turnaround opens the last hat; the next downbeat chokes it, as a real pedal would.
            const bool open = turnaround && slot == 7;
            const double tau = open ? 0.12 : (off ? 0.03 : 0.016);
            // An open hat lasts exactly its eighth, so it ends where the next bar begins. The
            // choke is this length, not a separate step.
            const double seconds = open ? spanSeconds(barSlot + slot, 1.0) : 0.1;
            mixWrapped(drums, noiseHit(seconds, tau, 7000.0, false, rng), startSample(barSlot + slot),
                       off ? 0.32 : 0.2);
        }
    }
}

}  // namespace

Buffer musicLoop() {
    const auto n = static_cast<std::size_t>(kMusicSamples);
    Stems stems{Buffer(n), Buffer(n), Buffer(n), Buffer(n)};
    Rng rng(0x51F7055);
    addLead(stems.lead);
    addChords(stems.chords, rng);
    addBass(stems.bass);
    addDrums(stems.drums, rng);

    // Three quarters of a straight beat, without swing. loopEcho reads the whole stem, so it has
    // to run after the notes are in place.
    const long dottedEighth = samplesFor(0.75 * kBeatSeconds);
    loopEcho(stems.lead, dottedEighth, 0.3, 0.35);
    loopEcho(stems.chords, dottedEighth, 0.2, 0.15);

    Buffer mix(n);
    mixAt(mix, stems.lead, 0, 0.24);
    mixAt(mix, stems.chords, 0, 0.85);
    mixAt(mix, stems.bass, 0, 0.28);
    mixAt(mix, stems.drums, 0, 0.55);

    // render does not high-pass a loop, so a constant offset is taken out here. Subtracting one
    // value throughout cannot open a seam, as a filter starting from rest could.
    double mean = 0.0;
    for (float s : mix) mean += s;
    mean /= static_cast<double>(n);
    for (auto& s : mix) s = static_cast<float>(s - mean);

    // Let the loudest moments lean into a soft knee rather than hard-clip.
    scaleToPeak(mix, 4.0);
    // Before this the peak stands at +4 dB, about 1.58, and the limiter brings it to just under 1.
    // render sets the final peak afterwards, so the 4 dB decide how hard the knee is driven, not
    // the peak of the file.
    softLimit(mix, 0.65);
    return mix;
}

}  // namespace synth
