#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/platform/Assets.h"
#include "engine/render/DrawableOf.h"
#include "engine/time/RandomStream.h"

namespace engine {

// A small emitter for coin streams and click bursts. Particles live in the space of the
// system's parent (world units in the world, canvas units under a canvas), so moving the
// emitter leaves the live ones where they are. They are drawn as sprites at the system's
// place in the draw order. Storage is allocated once for maxParticles; draws come from
// engine::Random, so a seeded run repeats, unless the system has a seed of its own.
class ParticleSystem : public DrawableOf<ParticleSystem> {
public:
    AssetId sprite = 0;     // 0 draws plain squares
    float rate = 10;        // particles per second while playing
    int burst = 0;          // emitted at once by Play
    float lifetime = 1;     // seconds
    Vec2 speedRange{1, 2};  // units per second, min and max
    float angle = 90;       // direction in degrees, 90 = up; the system's own rotation adds to it
    float spread = 30;      // width of the cone of directions, degrees
    Vec2 gravity;           // units per second squared
    float startSize = 0.2f, endSize = 0.2f;
    Color startColor = Color::White(), endColor = Color::White();
    float spin = 0;    // each particle turns at a rate drawn from -spin..spin degrees per second
    bool loop = true;  // without it the system emits for one lifetime after Play, then stops
    bool playOnAwake = false;
    int maxParticles = 64;
    bool unscaled = false;  // simulate with unscaled time (goes on while the game is paused)
    int sortingOrder = 0;   // world systems only
    // Not 0: the system draws from a stream of its own, seeded with this, so an effect that
    // comes and goes with the player's luck never moves the game's own draws.
    std::uint64_t seed = 0;

    // Starts emitting; the burst comes out now.
    void Play();
    // Stops emitting; live particles finish their lives.
    void Stop();
    // Emits `count` particles at once from `from` (in the parent's space), playing or not.
    void EmitAt(Vec2 from, int count);
    // Removes every live particle.
    void Clear();
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    void Awake() override;
    void Update() override;
    void Draw(DrawContext& context, const Affine& self, const Affine& parent) override;
    int WorldOrder() const override { return sortingOrder; }

private:
    struct Particle {
        Vec2 position, velocity;
        float age, rotation, turn;
    };
    // Makes room for maxParticles; live particles beyond a smaller room are dropped.
    void Allocate();
    void Emit(int count, Vec2 from);
    RandomStream& Stream();

    std::vector<Particle> particles_;
    int room_ = -1;
    float pending_ = 0;  // fractional particles owed by `rate`
    float played_ = 0;   // seconds of emission since Play
    bool playing_ = false;
    RandomStream own_;
    std::uint64_t seeded_ = 0;  // the seed own_ was last given
};

}  // namespace engine
