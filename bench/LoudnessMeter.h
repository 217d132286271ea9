#pragma once
#include <vector>

namespace bench {

// Loudness as ITU-R BS.1770-4 measures it: K-weighted mean square of left and right, in
// LUFS. Feed interleaved stereo (or mono) samples in -1..1 at any rate.
class LoudnessMeter {
public:
    LoudnessMeter(int rate, int channels);

    void Add(const float* interleaved, long frames);

    // Gated over the whole programme: 400 ms blocks every 100 ms, absolute gate -70 LUFS,
    // relative gate 10 LU under the loudness of what passed the first. -inf when all is silence.
    double Integrated() const;
    // The loudness of every WINDOW-second stretch, one every HOP seconds, ungated.
    std::vector<double> Windows(double window, double hop) const;
    double Seconds() const;

private:
    struct Biquad {
        double b0, b1, b2, a1, a2;
        double z1 = 0, z2 = 0;
        double Step(double x);
    };

    int channels_;
    std::vector<Biquad> shelf_, highPass_;
    // Sum over the channels of the K-weighted square, one per 10 ms.
    std::vector<double> squares_;
    double pending_ = 0;
    long pendingFrames_ = 0;
    long stepFrames_;
};

double LufsOf(double meanSquare);

}  // namespace bench
