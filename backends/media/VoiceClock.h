#pragma once

namespace engine {

// Where a voice is in its clip when nothing reports it: the silent device and the headless
// mixer advance it with the frame's real delta, faster or slower with pitch.
struct VoiceClock {
    double duration = 0;  // clip seconds; 0 plays nothing
    double position = 0;
    float pitch = 1;
    bool loop = false;
    bool playing = false;

    void Start(double clipSeconds, float clipPitch, bool looping) {
        duration = clipSeconds > 0 ? clipSeconds : 0;
        position = 0;
        pitch = clipPitch;
        loop = looping;
        playing = duration > 0;
    }
    void Advance(double seconds) {
        if (!playing) return;
        position += seconds * (pitch > 0 ? pitch : 0);
        if (loop) {
            while (position >= duration) position -= duration;
        } else if (position >= duration - 1e-9) {
            playing = false;
        }
    }
};

}  // namespace engine
