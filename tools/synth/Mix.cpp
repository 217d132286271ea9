/*
 * Works on whole sample buffers in place: adds one into another, shapes the ends, filters, echoes
 * and sets the level. The scalers measure a buffer and then apply one gain throughout, so its
 * shape is kept, while the limiters give samples their own gain. Indices are signed, so that
 * positions before the start can be skipped or wrapped. Nothing is remembered between calls.
 */
#include "tools/synth/Mix.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace synth {

void mixAt(Buffer& dst, const Buffer& src, long offset, double gain) {
    const auto size = static_cast<long>(dst.size());
    for (std::size_t i = 0; i < src.size(); ++i) {
        const long at = offset + static_cast<long>(i);
        // A negative offset drops the head of src: at -3 its first three samples are skipped and
        // the fourth lands on dst[0].
        if (at < 0) continue;
        if (at >= size) break;
        dst[static_cast<std::size_t>(at)] += static_cast<float>(gain * src[i]);
    }
}

void mixWrapped(Buffer& dst, const Buffer& src, long offset, double gain) {
    if (dst.empty()) return;
    const auto size = static_cast<long>(dst.size());
    // The remainder takes the sign of offset, so size is added to bring it into range: -1 in a
    // buffer of 10 becomes 9.
    long at = ((offset % size) + size) % size;
    for (float s : src) {
        dst[static_cast<std::size_t>(at)] += static_cast<float>(gain * s);
        if (++at == size) at = 0;
    }
}

void fadeEdges(Buffer& buf, double inSeconds, double outSeconds) {
    const auto n = static_cast<long>(buf.size());
    const long in = std::min(samplesFor(inSeconds), n);
    const long out = std::min(samplesFor(outSeconds), n);
    for (long i = 0; i < in; ++i) {
        buf[static_cast<std::size_t>(i)] *=
            static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(in)));
    }
    // The very last sample lands on zero.
    for (long i = 0; i < out; ++i) {
        // Counted back from the end, so i = 0 silences the last sample; dividing by out - 1 brings
        // the far end to full gain, and a one-sample fade divides by 1 instead of 0.
        const double x = static_cast<double>(i) / static_cast<double>(out > 1 ? out - 1 : 1);
        buf[static_cast<std::size_t>(n - 1 - i)] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * x));
    }
}

void removeRumble(Buffer& buf) {
    OnePole hp;
    for (auto& s : buf) s = static_cast<float>(hp.high(s, 25.0));
}

void loopEcho(Buffer& buf, long delaySamples, double feedback, double wet) {
    const auto n = static_cast<long>(buf.size());
    if (n == 0 || delaySamples <= 0) return;
    const Buffer dry = buf;
    std::vector<double> fed(dry.begin(), dry.end());
    // The second pass sees the repeats left over from the end of the first, as a looping player would.
    for (int pass = 0; pass < 2; ++pass) {
        for (long i = 0; i < n; ++i) {
            // With n = 10 and a delay of 3, sample 0 reads sample 7: still dry in the first pass,
            // echoes included in the second.
            const long from = ((i - delaySamples) % n + n) % n;
            fed[static_cast<std::size_t>(i)] =
                dry[static_cast<std::size_t>(i)] + feedback * fed[static_cast<std::size_t>(from)];
        }
    }
    for (long i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // fed - dry is the repeats alone, so wet sets their level and leaves the dry sound at full
        // strength.
        buf[k] = static_cast<float>(dry[k] + wet * (fed[k] - dry[k]));
    }
}

double peakOf(const Buffer& buf) {
    double peak = 0.0;
    for (float s : buf) peak = std::max(peak, static_cast<double>(std::fabs(s)));
    return peak;
}

void scaleToPeak(Buffer& buf, double peakDb) {
    const double peak = peakOf(buf);
    if (peak <= 0.0) return;
    const double gain = dbToGain(peakDb) / peak;
    for (auto& s : buf) s = static_cast<float>(s * gain);
}

double loudnessOf(const Buffer& buf) {
    if (buf.empty()) return -std::numeric_limits<double>::infinity();
    const std::size_t window = std::min(buf.size(), static_cast<std::size_t>(samplesFor(0.1)));
    // A running sum of squares over the window, in double so it does not drift.
    double sum = 0.0;
    for (std::size_t i = 0; i < window; ++i) sum += static_cast<double>(buf[i]) * buf[i];
    double loudest = sum;
    for (std::size_t i = window; i < buf.size(); ++i) {
        sum += static_cast<double>(buf[i]) * buf[i] - static_cast<double>(buf[i - window]) * buf[i - window];
        loudest = std::max(loudest, sum);
    }
    // Mean square is power, hence 10 and not 20: a steady 0.1 gives -20 dB. Silence gives minus
    // infinity, which scaleToLoudness leaves alone.
    return 10.0 * std::log10(std::max(loudest, 0.0) / static_cast<double>(window));
}

void scaleToLoudness(Buffer& buf, double db) {
    const double now = loudnessOf(buf);
    if (!std::isfinite(now)) return;
    const double gain = dbToGain(db - now);
    for (auto& s : buf) s = static_cast<float>(s * gain);
}

void limitPeaks(Buffer& buf, double ceilingDb, double releaseSeconds, bool loops) {
    const auto n = static_cast<long>(buf.size());
    if (n == 0) return;
    const double ceiling = dbToGain(ceilingDb);
    const auto at = [n, loops](long i) -> long {
        if (loops) return ((i % n) + n) % n;
        return std::clamp(i, 0L, n - 1);
    };
    std::vector<double> needed(static_cast<std::size_t>(n));
    for (long i = 0; i < n; ++i) {
        const double mag = std::fabs(buf[static_cast<std::size_t>(i)]);
        needed[static_cast<std::size_t>(i)] = mag > ceiling ? ceiling / mag : 1.0;
    }
    // Each sample's gain is the least any sample within the look-ahead needs, so that averaging
    // over the look-ahead afterwards still keeps every sample under the ceiling.
    const long ahead = std::max(1L, samplesFor(0.002));
    std::vector<double> held(static_cast<std::size_t>(n));
    for (long i = 0; i < n; ++i) {
        double least = 1.0;
        for (long j = i; j <= i + ahead; ++j)
            least = std::min(least, needed[static_cast<std::size_t>(at(j))]);
        held[static_cast<std::size_t>(i)] = least;
    }
    // Down at once, back up slowly; a loop goes round twice so its start hears its end.
    const double recover = 1.0 - std::exp(-1.0 / (releaseSeconds * kSampleRate));
    std::vector<double> released(static_cast<std::size_t>(n));
    double gain = 1.0;
    for (int pass = 0; pass < (loops ? 2 : 1); ++pass) {
        for (long i = 0; i < n; ++i) {
            gain = std::min(held[static_cast<std::size_t>(i)], gain + (1.0 - gain) * recover);
            released[static_cast<std::size_t>(i)] = gain;
        }
    }
    for (long i = 0; i < n; ++i) {
        double sum = 0.0;
        // Looks back over the same span that held looked ahead. With ahead at 88, a peak at 100
        // needing 0.5 keeps 12 to 100 at 0.5 or less, and those are the values averaged for it;
        // the samples before it ramp down.
        for (long j = i - ahead; j <= i; ++j) sum += released[static_cast<std::size_t>(at(j))];
        buf[static_cast<std::size_t>(i)] *= static_cast<float>(sum / static_cast<double>(ahead + 1));
    }
}

void softLimit(Buffer& buf, double threshold) {
    const double room = 1.0 - threshold;
    for (auto& s : buf) {
        const double mag = std::fabs(s);
        if (mag <= threshold) continue;
        // tanh starts with slope 1, so the curve leaves the threshold without a kink: with a
        // threshold of 0.8, a sample of 1.0 becomes about 0.95. The division needs a threshold
        // below 1.
        const double limited = threshold + room * std::tanh((mag - threshold) / room);
        s = static_cast<float>(std::copysign(limited, s));
    }
}

}  // namespace synth
