/*
 * Simulates a capped set of particles in the parent's space and draws each as a quad. Play, EmitAt
 * and Update call Allocate first, so a changed maxParticles takes effect there, and all three emit
 * through Emit, which stops at room_. Update moves and removes the old particles before emitting,
 * so new ones start at age 0 exactly where they were emitted.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/object/Transform.h"
#include "engine/render/DrawContext.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
constexpr float kRadians = 3.14159265358979f / 180.0f;
}  // namespace

void ParticleSystem::Allocate() {
    const int room = std::max(0, maxParticles);
    // A copied system brings its particles but not their room.
    if (room == room_ && particles_.capacity() >= static_cast<std::size_t>(room)) return;
    std::vector<Particle> fresh;
    fresh.reserve(static_cast<std::size_t>(room));
    // A smaller room keeps the oldest particles, since Emit appends and erase_if preserves order:
    // 64 live with a new room of 40 leaves the first 40.
    const std::size_t keep = std::min(particles_.size(), static_cast<std::size_t>(room));
    fresh.assign(particles_.begin(), particles_.begin() + static_cast<std::ptrdiff_t>(keep));
    particles_ = std::move(fresh);
    room_ = room;
}

void ParticleSystem::Awake() {
    Allocate();
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    Allocate();
    playing_ = true;
    played_ = 0;
    pending_ = 0;
    Emit(burst, transform().localPosition.xy());
}

void ParticleSystem::EmitAt(Vec2 from, int count) {
    Allocate();
    Emit(count, from);
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

// Seeds lazily and only when `seed` changes, so a second Play continues the stream rather than
// repeating it.
RandomStream& ParticleSystem::Stream() {
    if (seed == 0) return engine().random;
    if (seeded_ != seed) {
        own_.Seed(seed);
        seeded_ = seed;
    }
    return own_;
}

void ParticleSystem::Emit(int count, Vec2 from) {
    const Transform& t = transform();
    RandomStream& random = Stream();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < room_; ++i) {
        // With angle 90, no rotation and spread 30 the direction falls in 75 to 105 degrees.
        const float direction = (angle + t.localRotation + random.Range(-spread / 2, spread / 2)) * kRadians;
        const float speed = random.Range(speedRange.x, speedRange.y);
        const float turn = random.Range(-spin, spin);
        particles_.push_back({from, {std::cos(direction) * speed, std::sin(direction) * speed}, 0, 0, turn});
    }
}

void ParticleSystem::Update() {
    Allocate();
    const float dt = unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (dt <= 0) return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = p.velocity + gravity * dt;
        p.position = p.position + p.velocity * dt;
        p.rotation += p.turn * dt;
    }
    // Expired particles go before the emission below, so their room can be reused in the same
    // step.
    std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime; });
    if (!playing_) return;
    // The fraction carries over: rate 10 and dt 0.25 give 2.5, so 2 come out and 0.5 stays.
    // Particles refused for lack of room are not owed later.
    pending_ += rate * dt;
    const int due = static_cast<int>(pending_);
    pending_ -= static_cast<float>(due);
    Emit(due, transform().localPosition.xy());
    played_ += dt;
    if (!loop && played_ >= lifetime) playing_ = false;
}

void ParticleSystem::Draw(DrawContext& context, const Affine&, const Affine& parent) {
    const float life = lifetime > 0 ? lifetime : 1;
    for (const Particle& p : particles_) {
        const float t = std::clamp(p.age / life, 0.0f, 1.0f);
        const float s = Lerp(startSize, endSize, t);
        DrawCommand c = context.Quad(
            parent * Affine::TRS({p.position.x, p.position.y, 0}, p.rotation, {s, s, 1}), {1, 1});
        c.texture = sprite;
        c.color = Lerp(startColor, endColor, t);
        context.Add(c);
    }
}

}  // namespace engine
