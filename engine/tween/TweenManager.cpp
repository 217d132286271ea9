/*
 * Keeps tweens in record slots and moves each subject from a start value to an end value as time
 * passes. Handles name a slot and a generation, so a handle to a dead tween finds nothing. Advance
 * calls Step on the tweens in creation order, scaled ones first; Step leads to Goto, which seeks
 * to an absolute time and writes the value through Apply, and Finish follows when the last loop is
 * over. Killing only marks a record dead; Compact frees the slot once no loop is walking order_.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/render/Graphic.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/RandomStream.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
// Vectors, colours and single floats share one four-float shape, so Apply can interpolate them all
// with one loop.
std::array<float, 4> Pack(Vec3 v) {
    return {v.x, v.y, v.z, 0};
}
std::array<float, 4> Pack(Color c) {
    return {c.r, c.g, c.b, c.a};
}
Vec3 AsVec3(const std::array<float, 4>& a) {
    return {a[0], a[1], a[2]};
}
ObjectId ObjectOf(const Graphic& g) {
    const auto* c = dynamic_cast<const Component*>(&g);
    return c ? c->objectId() : ObjectId{};
}
}  // namespace

// ---- creation -----------------------------------------------------------------------

TweenHandle TweenManager::Create(Kind kind, ObjectId object, const void* target, void* subject,
                                 std::array<float, 4> to, float duration) {
    std::uint32_t index;
    // A slot reaches free_ only in Compact, which drops it from order_ at the same time, so no
    // index stands in order_ twice.
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(records_.size());
        records_.emplace_back();
    }
    Record& r = records_[index];
    // The generation outlives the reset, or a stale handle to this slot could match the new tween.
    // The child vector is moved out and back to keep its allocation, then emptied.
    const std::uint32_t generation = r.generation;
    std::vector<std::uint32_t> keptChildren = std::move(r.children);
    r = Record{};
    r.generation = generation;
    r.children = std::move(keptChildren);
    r.children.clear();
    r.alive = true;
    r.kind = kind;
    r.object = object;
    r.target = target;
    r.subject = subject;
    r.to = to;
    r.duration = std::max(0.0f, duration);
    r.startFrame = clock_.frame;
    order_.push_back(index);
    return HandleOf(index);
}

TweenHandle TweenManager::LocalMove(Transform& t, Vec3 to, float duration) {
    return Create(Kind::LocalPosition, t.gameObject().id(), &t, &t, Pack(to), duration);
}
TweenHandle TweenManager::LocalMoveY(Transform& t, float to, float duration) {
    return Create(Kind::LocalPositionY, t.gameObject().id(), &t, &t, {to, 0, 0, 0}, duration);
}
TweenHandle TweenManager::Move(Transform& t, Vec3 worldTo, float duration) {
    return Create(Kind::Position, t.gameObject().id(), &t, &t, Pack(worldTo), duration);
}
TweenHandle TweenManager::Scale(Transform& t, Vec3 to, float duration) {
    return Create(Kind::Scale, t.gameObject().id(), &t, &t, Pack(to), duration);
}
TweenHandle TweenManager::Colour(Graphic& g, Color to, float duration) {
    return Create(Kind::Colour, ObjectOf(g), &g, &g, Pack(to), duration);
}
TweenHandle TweenManager::Volume(AudioSource& s, float to, float duration) {
    return Create(Kind::Volume, s.objectId(), &s, &s, {to, 0, 0, 0}, duration);
}
TweenHandle TweenManager::Pitch(AudioSource& s, float to, float duration) {
    return Create(Kind::Pitch, s.objectId(), &s, &s, {to, 0, 0, 0}, duration);
}
TweenHandle TweenManager::Float(float from, float to, float duration, std::function<void(float)> setter) {
    TweenHandle h = Create(Kind::Float, {}, nullptr, nullptr, {to, 0, 0, 0}, duration);
    Record& r = records_[h.index_];
    r.from = {from, 0, 0, 0};
    // Keeps Goto from calling Capture. With no target and no object, this tween can be singled out
    // for killing only by its handle, or after SetTarget or SetLink.
    r.fromGiven = true;
    r.setter = std::move(setter);
    return h;
}

TweenHandle TweenManager::ShakePosition(Transform& t, const ShakeOptions& o) {
    TweenHandle h = Create(Kind::Shake, t.gameObject().id(), &t, &t, {}, o.duration);
    Record& r = records_[h.index_];
    r.shake = o;
    r.ease = Ease::Linear;
    // One point per shake, at least 2 and at most the size of the offset array: vibrato 10 over
    // 0.5 s gives 5.
    const int points = std::clamp(static_cast<int>(static_cast<float>(o.vibrato) * o.duration), 2,
                                  static_cast<int>(r.shakeOffsets.size()));
    r.shakePoints = points;
    float angle = random_.Range(0.0f, 360.0f);
    for (int k = 0; k < points - 1; ++k) {
        // With fade-out and 5 points the strengths run 1, 0.8, 0.6 and 0.4 times the full one.
        const float strength =
            o.fadeOut ? o.strength * (1.0f - static_cast<float>(k) / static_cast<float>(points)) : o.strength;
        // Each shake turns roughly back on itself, give or take the randomness.
        angle += 180.0f + random_.Range(-o.randomness, o.randomness);
        const float rad = angle * 3.14159265f / 180.0f;
        Vec3 offset{std::cos(rad) * strength, std::sin(rad) * strength, 0};
        if (o.snapping) offset = {std::round(offset.x), std::round(offset.y), 0};
        r.shakeOffsets[static_cast<std::size_t>(k)] = offset;
    }
    // The last point is zero, so the shake ends where it began.
    r.shakeOffsets[static_cast<std::size_t>(points - 1)] = {};
    return h;
}

TweenHandle TweenManager::NewSequence() {
    return Create(Kind::Sequence, {}, nullptr, nullptr, {}, 0);
}

void TweenManager::Append(TweenHandle sequence, TweenHandle tween) {
    Record* s = Get(sequence);
    Record* t = Get(tween);
    // Refuses dead handles, a parent that is not a sequence, the sequence itself and a tween that
    // already has a parent. Once inSequence is set, Step skips the tween and its parent's Goto
    // moves it on.
    if (!s || !t || s->kind != Kind::Sequence || t == s || t->inSequence) return;
    t->inSequence = true;
    s->children.push_back(tween.index_);
    s->duration = static_cast<float>(TotalLength(*s));
}

// ---- handles --------------------------------------------------------------------------

TweenHandle TweenManager::HandleOf(std::uint32_t index) const {
    return TweenHandle(const_cast<TweenManager*>(this), index, records_[index].generation);
}

TweenManager::Record* TweenManager::Get(const TweenHandle& h) {
    if (h.manager_ != this || h.index_ >= records_.size()) return nullptr;
    Record& r = records_[h.index_];
    return r.alive && r.generation == h.generation_ ? &r : nullptr;
}
const TweenManager::Record* TweenManager::Get(const TweenHandle& h) const {
    return const_cast<TweenManager*>(this)->Get(h);
}

// Delay plus all passes: delay 0.5, duration 2 and 3 loops give 6.5. An endless tween (-1) counts
// as a single pass, here 2.5. A sequence adds up its children, each with its own delay.
double TweenManager::TotalLength(const Record& r) const {
    if (r.kind == Kind::Sequence) {
        double sum = 0;
        for (std::uint32_t c : r.children) sum += TotalLength(records_[c]);
        return r.delay + sum;
    }
    return r.delay + static_cast<double>(r.duration) * std::max(1, r.loops);
}

// ---- playing --------------------------------------------------------------------------

void TweenManager::Capture(Record& r) {
    // Runs when the tween first gets past its delay, so it starts from the subject's value at that
    // moment, not at creation. The subject is an untyped pointer and must be cast back to the type
    // it was stored as, which `kind` tells; `t` is for the transform cases only.
    auto* t = static_cast<Transform*>(r.subject);
    switch (r.kind) {
        case Kind::LocalPosition:
            r.from = Pack(t->localPosition);
            break;
        case Kind::LocalPositionY:
            r.from = {t->localPosition.y, 0, 0, 0};
            break;
        case Kind::Position:
            r.from = Pack(t->position());
            break;
        case Kind::Scale:
            r.from = Pack(t->localScale);
            break;
        case Kind::Shake:
            r.from = Pack(t->localPosition);
            break;
        case Kind::Colour:
            r.from = Pack(static_cast<Graphic*>(r.subject)->color);
            break;
        case Kind::Volume:
            r.from = {static_cast<AudioSource*>(r.subject)->volume(), 0, 0, 0};
            break;
        case Kind::Pitch:
            r.from = {static_cast<AudioSource*>(r.subject)->pitch(), 0, 0, 0};
            break;
        case Kind::Float:
        case Kind::Sequence:
            break;
    }
}

void TweenManager::Apply(Record& r, float e) {
    std::array<float, 4> v;
    // An ease may leave 0..1, as the Back curves do, and then the value overshoots: from 10 to 20
    // with e = 1.1 gives 21.
    for (std::size_t i = 0; i < 4; ++i) v[i] = r.from[i] + (r.to[i] - r.from[i]) * e;
    switch (r.kind) {
        case Kind::LocalPosition:
            static_cast<Transform*>(r.subject)->localPosition = AsVec3(v);
            break;
        case Kind::LocalPositionY:
            static_cast<Transform*>(r.subject)->localPosition.y = v[0];
            break;
        case Kind::Position:
            static_cast<Transform*>(r.subject)->SetPosition(AsVec3(v));
            break;
        case Kind::Scale:
            static_cast<Transform*>(r.subject)->localScale = AsVec3(v);
            break;
        case Kind::Colour:
            static_cast<Graphic*>(r.subject)->color = {v[0], v[1], v[2], v[3]};
            break;
        case Kind::Volume:
            static_cast<AudioSource*>(r.subject)->SetVolume(v[0]);
            break;
        case Kind::Pitch:
            static_cast<AudioSource*>(r.subject)->SetPitch(v[0]);
            break;
        case Kind::Float:
            if (r.setter) r.setter(v[0]);
            break;
        case Kind::Shake: {
            // Walks from offset to offset, starting at zero. With 5 points, e = 0.5 gives segment
            // 2.5, so k = 2 and the result lies halfway between offsets 1 and 2. At e = 1 the
            // segment is 5; k is held at 4 and the weight at 1, which gives the last, zero offset.
            const float segment = e * static_cast<float>(r.shakePoints);
            const int k = std::min(static_cast<int>(segment), r.shakePoints - 1);
            const Vec3 a = k == 0 ? Vec3{} : r.shakeOffsets[static_cast<std::size_t>(k - 1)];
            const Vec3 b = r.shakeOffsets[static_cast<std::size_t>(k)];
            Vec3 offset = Lerp(a, b, std::clamp(segment - static_cast<float>(k), 0.0f, 1.0f));
            if (r.shake.snapping) offset = {std::round(offset.x), std::round(offset.y), 0};
            static_cast<Transform*>(r.subject)->localPosition = AsVec3(r.from) + offset;
            break;
        }
        case Kind::Sequence:
            break;
    }
}

// Takes a time counted from the start of the delay and returns true once all loops are over; the
// caller then calls Finish. Before the delay ends it only records the time. A false `fire` holds
// back OnUpdate, but a Float's setter still runs.
bool TweenManager::Goto(std::uint32_t index, double time, bool fire) {
    Record& r = records_[index];
    r.elapsed = time;
    if (time < r.delay) return false;
    if (!r.started) {
        r.started = true;
        if (!r.fromGiven) Capture(r);
    }
    const double t = time - r.delay;
    const double length = r.kind == Kind::Sequence ? TotalLength(r) - r.delay : r.duration;
    bool done = false;
    long cycle = 0;
    double position = length;
    if (length <= 0) {
        done = r.loops != -1;
        cycle = std::max(0, r.loops - 1);
    } else {
        // For length 2 and 3 loops, t = 3 gives cycle 1 and position 1. At t = 6 the cycle would
        // be 3, so it is pinned to the end of cycle 2 instead of the start of another pass.
        cycle = static_cast<long>(std::floor(t / length));
        position = t - static_cast<double>(cycle) * length;
        if (r.loops != -1 && cycle >= r.loops) {
            cycle = r.loops - 1;
            position = length;
            done = true;
        }
    }
    double p = length > 0 ? position / length : 1.0;
    // Odd passes run backwards, so a yoyo with 2 loops ends on its start value.
    if (r.loopType == LoopType::Yoyo && cycle % 2 == 1) p = 1.0 - p;

    if (r.kind == Kind::Sequence) {
        double offset = 0;
        const double local = p * length;
        for (std::size_t i = 0; i < r.children.size(); ++i) {
            const std::uint32_t c = records_[index].children[i];
            const double childLength = TotalLength(records_[c]);
            // With children of 1 s and 2 s and local at 1.5, the first is taken to its end at 1
            // and finished, and the second gets 0.5. The cap at childLength keeps a long step from
            // seeking past a child's end.
            if (local >= offset && !records_[c].complete) {
                if (Goto(c, std::min(local - offset, childLength), fire)) Finish(c);
            }
            offset += childLength;
        }
    } else {
        const float eased =
            r.kind == Kind::Shake ? static_cast<float>(p) : Evaluate(r.ease, static_cast<float>(p));
        Apply(r, eased);
    }
    if (fire && records_[index].onUpdate) {
        // Called through a copy: the callback may kill this tween or set another callback, which
        // could destroy the function while it runs.
        auto callback = records_[index].onUpdate;
        callback();
    }
    return done;
}

void TweenManager::Finish(std::uint32_t index) {
    Record& r = records_[index];
    if (r.complete) return;
    // Set before the callback, so a Kill(true) made inside it does not complete the tween again.
    r.complete = true;
    const TweenHandle handle = HandleOf(index);
    if (r.onComplete) {
        auto callback = r.onComplete;
        callback();
    }
    Record& again = records_[index];
    // The callback may have killed the tween; Kill has then told a waiting routine itself, so it
    // is not told again here.
    if (!again.alive || again.generation != handle.generation_) return;
    // A finished child stays alive, since its sequence still refers to it by index; it is retired
    // when the sequence is released.
    if (again.autoKill && !again.inSequence) {
        again.alive = false;
        ++again.generation;
        dirty_ = true;
    }
    // `handle` was taken before the generation went up, so it still names the tween that ended.
    if (again.awaited) routines_.OnTweenFinished(handle);
}

void TweenManager::Step(std::uint32_t index, double delta) {
    Record& r = records_[index];
    if (!r.alive || r.paused || r.complete || r.inSequence || delta <= 0) return;
    // This frame's delta is time that passed before the tween started.
    if (r.startFrame == clock_.frame) return;
    if (Goto(index, r.elapsed + delta, true)) Finish(index);
}

// The raised depth_ keeps Compact from shrinking order_ or freeing slots while callbacks kill
// tweens. `count` is fixed first, so tweens that callbacks create wait for a later call.
void TweenManager::Advance(float scaledDelta, float unscaledDelta) {
    ++depth_;
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (records_[order_[i]].mode == UpdateMode::Scaled) Step(order_[i], scaledDelta);
    for (std::size_t i = 0; i < count; ++i)
        if (records_[order_[i]].mode == UpdateMode::Unscaled) Step(order_[i], unscaledDelta);
    --depth_;
    Compact();
}

// ---- killing --------------------------------------------------------------------------

void TweenManager::Release(std::uint32_t index) {
    Record& r = records_[index];
    // Children end with their sequence: their generation goes up, so handles to them go stale.
    for (std::uint32_t c : r.children) {
        Record& child = records_[c];
        if (child.alive) {
            child.alive = false;
            ++child.generation;
        }
        child.inSequence = false;
    }
    r.setter = nullptr;
    r.onComplete = nullptr;
    r.onUpdate = nullptr;
    r.children.clear();
}

void TweenManager::Compact() {
    if (!dirty_ || depth_ > 0) return;
    dirty_ = false;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const std::uint32_t index = order_[i];
        if (records_[index].alive) {
            // Shifts live indices down in their order: 4, 7, 9 with 7 dead becomes 4, 9, and slot
            // 7 is free for Create.
            order_[kept++] = index;
        } else {
            Release(index);
            free_.push_back(index);
        }
    }
    order_.resize(kept);
}

int TweenManager::Kill(const void* target, bool complete) {
    // Floats and sequences have a null target by default, so a null argument would otherwise match
    // them.
    if (!target) return 0;
    int killed = 0;
    ++depth_;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const std::uint32_t index = order_[i];
        if (records_[index].alive && records_[index].target == target) {
            HandleOf(index).Kill(complete);
            ++killed;
        }
    }
    --depth_;
    Compact();
    return killed;
}

// Matches the id given at creation or by SetLink. OnComplete does not run, but a routine waiting
// on the tween is still told.
void TweenManager::KillObject(ObjectId object) {
    ++depth_;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const std::uint32_t index = order_[i];
        if (records_[index].alive && records_[index].object == object) HandleOf(index).Kill(false);
    }
    --depth_;
    Compact();
}

void TweenManager::KillAll() {
    ++depth_;
    for (std::size_t i = 0; i < order_.size(); ++i)
        if (records_[order_[i]].alive) HandleOf(order_[i]).Kill(false);
    --depth_;
    Compact();
}

// ---- TweenHandle ------------------------------------------------------------------------

bool TweenHandle::IsActive() const {
    return manager_ && manager_->Get(*this);
}
bool TweenHandle::IsComplete() const {
    const auto* r = manager_ ? manager_->Get(*this) : nullptr;
    return r && r->complete;
}
bool TweenHandle::IsPlaying() const {
    const auto* r = manager_ ? manager_->Get(*this) : nullptr;
    return r && !r->paused && !r->complete;
}

// Runs the body on the live record and does nothing for a stale or empty handle; either way the
// handle is returned, so a chain goes on.
#define WITH_RECORD(body)                                      \
    if (auto* r = manager_ ? manager_->Get(*this) : nullptr) { \
        body;                                                  \
    }                                                          \
    return *this

TweenHandle& TweenHandle::SetEase(Ease ease) {
    WITH_RECORD(r->ease = ease);
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
    WITH_RECORD(r->delay = std::max(0.0f, seconds));
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    WITH_RECORD(r->loops = loops == 0 ? 1 : loops; r->loopType = type);
}
TweenHandle& TweenHandle::SetUpdate(UpdateMode mode) {
    WITH_RECORD(r->mode = mode);
}
TweenHandle& TweenHandle::SetAutoKill(bool autoKill) {
    WITH_RECORD(r->autoKill = autoKill);
}
TweenHandle& TweenHandle::SetTarget(const void* target) {
    WITH_RECORD(r->target = target);
}
TweenHandle& TweenHandle::SetLink(const GameObject& object) {
    WITH_RECORD(r->object = object.id());
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    WITH_RECORD(r->onComplete = std::move(callback));
}
TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
    WITH_RECORD(r->onUpdate = std::move(callback));
}
#undef WITH_RECORD

void TweenHandle::Kill(bool complete) {
    auto* r = manager_ ? manager_->Get(*this) : nullptr;
    if (!r) return;
    if (complete && !r->complete) {
        // Jumps to the end with callbacks on. Setting autoKill lets Finish retire even a tween
        // meant to outlive its completion; a child of a sequence survives Finish and is killed
        // below.
        const double end = manager_->TotalLength(*r);
        manager_->Goto(index_, std::isfinite(end) ? end : r->elapsed, true);
        r->autoKill = true;
        manager_->Finish(index_);
    }
    r = manager_->Get(*this);
    if (!r) return;
    // Read before Compact, which may free the slot. The routine is told last, when this tween is
    // already dead.
    const bool awaited = r->awaited;
    r->alive = false;
    ++r->generation;
    manager_->dirty_ = true;
    manager_->Compact();
    if (awaited) manager_->routines_.OnTweenFinished(*this);
}

void TweenHandle::Restart() {
    auto* r = manager_ ? manager_->Get(*this) : nullptr;
    if (!r) return;
    // `from` and `started` are kept, so the tween replays from the values first captured, not from
    // where the subject stands now. Elapsed 0 makes the delay run again, and the new startFrame
    // leaves out the current frame's delta.
    r->complete = false;
    r->paused = false;
    if (r->started) manager_->Goto(index_, 0, false);
    r->elapsed = 0;
    r->startFrame = manager_->clock_.frame;
}
void TweenHandle::Pause() {
    if (auto* r = manager_ ? manager_->Get(*this) : nullptr) r->paused = true;
}
void TweenHandle::Play() {
    if (auto* r = manager_ ? manager_->Get(*this) : nullptr) r->paused = false;
}
void TweenHandle::TogglePause() {
    if (auto* r = manager_ ? manager_->Get(*this) : nullptr) r->paused = !r->paused;
}
void TweenHandle::AppendTo(TweenHandle tween) const {
    if (!manager_) return;
    assert(tween.manager_ == manager_ && "a sequence takes tweens of its own engine only");
    manager_->Append(*this, tween);
}
void TweenHandle::MarkAwaited() const {
    // From here on Finish and Kill report this tween to the routine scheduler.
    if (auto* r = manager_ ? manager_->Get(*this) : nullptr) r->awaited = true;
}

// ---- shortcuts ------------------------------------------------------------------------

namespace Tweens {
namespace {
TweenManager& Of(const Transform& t) {
    return t.gameObject().world().engine().tweens;
}
TweenManager& Of(const Component& c) {
    return c.engine().tweens;
}
// Every drawn graphic is a component; a bare one (tests) tweens in the current engine.
TweenManager& Of(const Graphic& g) {
    const auto* c = dynamic_cast<const Component*>(&g);
    return c ? c->engine().tweens : Engine::Current().tweens;
}
}  // namespace
TweenHandle LocalMove(Transform& t, Vec3 to, float d) {
    return Of(t).LocalMove(t, to, d);
}
TweenHandle LocalMoveY(Transform& t, float to, float d) {
    return Of(t).LocalMoveY(t, to, d);
}
TweenHandle Move(Transform& t, Vec3 to, float d) {
    return Of(t).Move(t, to, d);
}
TweenHandle Scale(Transform& t, Vec3 to, float d) {
    return Of(t).Scale(t, to, d);
}
TweenHandle Colour(Graphic& g, Color to, float d) {
    return Of(g).Colour(g, to, d);
}
TweenHandle Volume(AudioSource& s, float to, float d) {
    return Of(s).Volume(s, to, d);
}
TweenHandle Pitch(AudioSource& s, float to, float d) {
    return Of(s).Pitch(s, to, d);
}
// The owner only selects the engine; its removal does not stop the tween unless SetLink ties them.
TweenHandle Float(const Component& owner, float from, float to, float d, std::function<void(float)> setter) {
    return Of(owner).Float(from, to, d, std::move(setter));
}
TweenHandle ShakePosition(Transform& t, const ShakeOptions& o) {
    return Of(t).ShakePosition(t, o);
}
TweenHandle NewSequence(const Component& owner) {
    return Of(owner).NewSequence();
}
void Append(TweenHandle s, TweenHandle t) {
    s.AppendTo(t);
}
int Kill(Transform& target, bool complete) {
    return Of(target).Kill(&target, complete);
}
int Kill(Graphic& target, bool complete) {
    // The address must be the Graphic one that Colour stored; a pointer to another base of the
    // same object may differ and match nothing.
    return Of(target).Kill(&target, complete);
}
int Kill(AudioSource& target, bool complete) {
    return Of(target).Kill(&target, complete);
}
}  // namespace Tweens

}  // namespace engine
