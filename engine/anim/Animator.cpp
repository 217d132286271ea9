/*
 * Steps an animator through its controller's states once a frame. Advance first follows a swapped
 * controller and a set trigger, then moves time_, writes the clip's tracks through Sample and
 * raises the events it passed through RaiseEvents; a clip that does not loop may then hand over to
 * another state. Each state change goes through Enter, which bumps entries_. Game code may run in
 * the middle of a step, so the step compares that count with the one it began with and stops when
 * they differ.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Engine.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/render/Graphic.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {
using Property = AnimationClip::Property;
using Key = AnimationClip::Key;

// A very short looping clip under a long frame raises its events this many times at most.
constexpr int kMaxLoopsPerFrame = 8;

// Gives the last key at or before time, or the first key when time precedes them all. The list
// must not be empty; Sample skips tracks without keys.
const Key& StepKey(const std::vector<Key>& keys, float time) {
    const auto after =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    return after == keys.begin() ? keys.front() : *(after - 1);
}

std::array<float, 4> LinearValue(const std::vector<Key>& keys, float time) {
    const auto after =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    if (after == keys.begin()) return keys.front().value;
    if (after == keys.end()) return keys.back().value;
    const Key& a = *(after - 1);
    const Key& b = *after;
    // b lies strictly after time and a at or before it, so the divisor is above zero even where
    // two keys share a time. Keys of 10 at 0 s and 20 at 2 s give t = 0.25 and 12.5 at 0.5 s.
    const float t = (time - a.time) / (b.time - a.time);
    std::array<float, 4> v{};
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = Lerp(a.value[i], b.value[i], t);
    return v;
}
}  // namespace

Animator::Animator(const Animator& other)
    : ComponentOf<Animator>(other), controller(other.controller), speed(other.speed) {}

Animator::~Animator() {
    if (system_) system_->Unregister(*this);
}

void Animator::OnEnable() {
    if (!system_) engine().animation().Register(*this);
    playing_ = controller;
    Enter(playing_ ? playing_->FindState(playing_->defaultState) : -1);
}

void Animator::OnDisable() {
    if (system_) system_->Unregister(*this);
}

void Animator::OnDestroy() {
    if (system_) system_->Unregister(*this);
}

void Animator::SetTrigger(std::string_view name) {
    if (!IsTriggerSet(name)) {
        if (triggerCount_ < triggers_.size())
            triggers_[triggerCount_].assign(name);
        else
            triggers_.emplace_back(name);
        ++triggerCount_;
    }
    if (Trace& trace = engine().trace; trace.IsActive())
        trace.Emit("trigger", {{"object", gameObject().name()}, {"name", name}});
}

void Animator::ResetTrigger(std::string_view name) {
    for (std::size_t i = 0; i < triggerCount_; ++i)
        if (triggers_[i] == name) {
            // Moves the spent name just past the live ones. Their order changes, but only
            // membership is ever tested.
            std::swap(triggers_[i], triggers_[triggerCount_ - 1]);
            --triggerCount_;
            return;
        }
}

bool Animator::IsTriggerSet(std::string_view name) const {
    for (std::size_t i = 0; i < triggerCount_; ++i)
        if (triggers_[i] == name) return true;
    return false;
}

const std::string& Animator::currentState() const {
    static const std::string none;
    return playing_ && state_ >= 0 ? playing_->states[static_cast<std::size_t>(state_)].name : none;
}

float Animator::normalizedTime() const {
    if (!playing_ || state_ < 0) return 0;
    const AnimationClip* clip = playing_->states[static_cast<std::size_t>(state_)].clip.get();
    if (!clip || clip->length <= 0) return 1;
    return time_ / clip->length;
}

void Animator::Play(std::string_view state) {
    if (!controller) {
        Log::Warning("Animator on '{}': Play('{}') without a controller", gameObject().name(), state);
        return;
    }
    const int index = controller->FindState(state);
    if (index < 0) {
        Log::Warning("Animator on '{}': no state named '{}'", gameObject().name(), state);
        return;
    }
    // Taken now so that the next Advance sees no swapped controller and does not replace this
    // state with the default one.
    playing_ = controller;
    Enter(index);
}

void Animator::Enter(int state) {
    state_ = state;
    time_ = 0;
    startPending_ = state >= 0;
    // Counts re-entry of the same state too, so a step under way notices a restart that state_
    // alone would not show.
    ++entries_;
    bound_ = false;
}

bool Animator::StillPlaying(std::uint32_t entry) const {
    return system_ && entries_ == entry && isActiveAndEnabled();
}

void Animator::Advance(float delta) {
    if (controller != playing_) {
        playing_ = controller;
        Enter(playing_ ? playing_->FindState(playing_->defaultState) : -1);
    }
    if (!playing_ || state_ < 0) return;
    // Runs before time moves, so a state entered here already plays this frame's step: with a step
    // of 0.02 it is first sampled at 0.02, not at 0.
    TakeTriggerTransition();
    const AnimatorController::State& state = playing_->states[static_cast<std::size_t>(state_)];
    // Held here: a handler may swap the controller and free the old one mid-step.
    const std::shared_ptr<const AnimationClip> clip = state.clip;
    // Read after the trigger transition, so that only a change made later in this step counts as
    // an interruption.
    const std::uint32_t entry = entries_;
    const float step = std::max(delta * speed * state.speed, 0.0f);
    float from = time_;
    bool includeFrom = startPending_;
    startPending_ = false;
    if (!clip) {
        TakeExitTransition();
        return;
    }
    const float length = clip->length;
    if (!clip->loop || length <= 0) {
        time_ = std::min(time_ + step, length);
        if (!Sample(*clip, entry) || !RaiseEvents(*clip, from, time_, includeFrom, entry)) return;
        // At the end time_ rests on length, so a state with no exit transition holds its last pose
        // and checks again each frame.
        if (time_ >= length) TakeExitTransition();
        return;
    }
    float now = time_ + step;
    // Past the cap, one whole loop and the remainder are kept: with length 1, a time of 10.25
    // becomes 1.25, so events run for one loop end and then up to 0.25.
    if (now >= length * kMaxLoopsPerFrame) now = std::fmod(now, length) + length;
    float wrapped = now;
    while (wrapped >= length) wrapped -= length;
    time_ = wrapped;
    if (!Sample(*clip, entry)) return;
    // Raises the events of each stretch in turn. With length 1, from 0.75 and now 2.25, these are
    // 0.75 to 1, 0 to 1 and 0 to 0.25; time_ is already 0.25 when the handlers run.
    while (now >= length) {
        if (!RaiseEvents(*clip, from, length, includeFrom, entry)) return;
        now -= length;
        from = 0;
        includeFrom = true;
    }
    RaiseEvents(*clip, from, now, includeFrom, entry);
}

void Animator::TakeTriggerTransition() {
    if (triggerCount_ == 0) return;
    const std::string& current = currentState();
    for (const auto& t : playing_->transitions) {
        if (t.trigger.empty() || (!t.from.empty() && t.from != current)) continue;
        // The trigger is not used up here: it stays set and can apply once another state is
        // current.
        if (!t.canTransitionToSelf && t.to == current) continue;
        if (!IsTriggerSet(t.trigger)) continue;
        ResetTrigger(t.trigger);
        Enter(playing_->FindState(t.to));
        return;
    }
}

// A looping clip of positive length never gets here, so its state does not leave by itself. Time
// left over at a clip's end is dropped: at 0.9 of length 1, a step of 0.3 stops at 1 and the next
// state starts from 0.
void Animator::TakeExitTransition() {
    const std::string& current = currentState();
    for (const auto& t : playing_->transitions) {
        if (!t.trigger.empty() || (!t.from.empty() && t.from != current)) continue;
        if (!t.canTransitionToSelf && t.to == current) continue;
        Enter(playing_->FindState(t.to));
        return;
    }
}

void Animator::Bind(const AnimationClip::Track& track, Binding& binding) const {
    binding = {};
    Transform* t = transform().Find(track.path);
    if (!t) return;
    GameObject& go = t->gameObject();
    binding.object = go.id();
    binding.target = &go;
    if (track.property == Property::Sprite) {
        if (auto* renderer = go.GetComponent<SpriteRenderer>())
            binding.sprite = &renderer->sprite;
        else if (auto* image = go.GetComponent<Image>())
            binding.sprite = &image->sprite;
    } else if (track.property == Property::Color) {
        for (const auto& c : go.components())
            if (auto* graphic = dynamic_cast<Graphic*>(c.get())) {
                binding.graphic = graphic;
                break;
            }
    }
}

bool Animator::Sample(const AnimationClip& clip, std::uint32_t entry) {
    if (!bound_) {
        bindings_.resize(clip.tracks.size());
        for (std::size_t i = 0; i < clip.tracks.size(); ++i) Bind(clip.tracks[i], bindings_[i]);
        bound_ = true;
    }
    World& world = gameObject().world();
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        const AnimationClip::Track& track = clip.tracks[i];
        Binding& b = bindings_[i];
        // A target removed, or one that appeared after the state began.
        if (!world.IsAlive(b.object)) Bind(track, b);
        if (!b.target || track.keys.empty()) continue;
        Transform& t = b.target->transform();
        switch (track.property) {
            case Property::Sprite:
                if (b.sprite) *b.sprite = StepKey(track.keys, time_).sprite;
                break;
            case Property::Active:
                b.target->SetActive(StepKey(track.keys, time_).value[0] != 0);
                // The track may have switched off this very object, or woken code that changed the
                // state; the remaining tracks would then write a pose that no longer applies.
                if (!StillPlaying(entry)) return false;
                break;
            case Property::Position: {
                const auto v = LinearValue(track.keys, time_);
                t.localPosition = {v[0], v[1], v[2]};
                break;
            }
            case Property::Rotation:
                t.localRotation = LinearValue(track.keys, time_)[0];
                break;
            case Property::Scale: {
                const auto v = LinearValue(track.keys, time_);
                t.localScale = {v[0], v[1], v[2]};
                break;
            }
            case Property::Color:
                if (b.graphic) {
                    const auto v = LinearValue(track.keys, time_);
                    b.graphic->color = {v[0], v[1], v[2], v[3]};
                }
                break;
        }
    }
    return true;
}

bool Animator::RaiseEvents(const AnimationClip& clip, float from, float to, bool includeFrom,
                           std::uint32_t entry) {
    for (const auto& e : clip.events) {
        if (e.time > to) break;
        if (e.time < from || (e.time == from && !includeFrom)) continue;
        gameObject().SendAnimationEvent(e.function, e.argument);
        if (!StillPlaying(entry)) return false;
    }
    return true;
}

}  // namespace engine
