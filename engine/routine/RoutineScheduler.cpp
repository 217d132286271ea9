/*
 * Runs routines for components. Start takes the first step at once; later steps come from
 * ResumeDue or, for tweens, OnTweenFinished, and all of them go through Advance. Stopping destroys
 * the coroutine frame but leaves its entry in entries_, because a step in progress may sit inside
 * a loop over that list. Compact later moves dead entries to spare_ for reuse by Start.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <cassert>

#include "engine/Engine.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
// Finds the routine that is actually waiting: if A awaits B and B awaits C, it returns C with B as
// parent. The parent stays null when `h` awaits no child.
Routine::Handle Leaf(Routine::Handle h, Routine::Handle* parent) {
    *parent = {};
    while (h.promise().wait == Routine::Wait::Child && h.promise().child) {
        *parent = h;
        h = h.promise().child;
    }
    return h;
}
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

void RoutineScheduler::Start(Component& owner, Routine routine, std::string_view name) {
    if (!routine) return;
    if (!owner.gameObject().activeInHierarchy()) {
        Log::Warning("routine '{}' not started: object '{}' is inactive", name, owner.gameObject().name());
        return;
    }
    assert(&owner.engine().routines == this && "a routine runs in the engine of its component");
    Routine::Handle root = routine.Release();
    // Must precede Advance: the first co_await reads the clock.
    root.promise().clock = &clock_;
    std::unique_ptr<Entry> entry;
    if (spare_.empty()) {
        entry = std::make_unique<Entry>();
    } else {
        entry = std::move(spare_.back());
        spare_.pop_back();
    }
    entry->owner = &owner;
    entry->object = owner.objectId();
    entry->name.assign(name);
    entry->root = root;
    entry->running = false;
    entry->stopped = false;
    entries_.push_back(std::move(entry));
    // The step may itself start routines and grow entries_; the entry is held by pointer, so the
    // reference stays valid.
    Advance(*entries_.back());
}

bool RoutineScheduler::Ready(const Routine::promise_type& p) const {
    const Time& t = clock_;
    switch (p.wait) {
        case Routine::Wait::None:
            return true;
        // A tiny tolerance so that waits of whole frames do not slip a frame on rounding.
        case Routine::Wait::Seconds:
            // The frame check makes even a wait of 0 seconds set in frame 10 last until frame 11.
            return t.frame > p.setInFrame && t.scaledTotal >= p.until - 1e-6;
        case Routine::Wait::Frame:
            return t.frame > p.setInFrame;
        case Routine::Wait::Tween:
            return !p.tween.IsActive() || p.tween.IsComplete();
        case Routine::Wait::Async:
            return !p.async || p.async->isDone();
        case Routine::Wait::Child:
            return false;
    }
    return false;
}

// Steps the deepest routine until it has to wait, so a parent goes on in the same call in which
// its child ends.
void RoutineScheduler::Advance(Entry& e) {
    if (e.stopped || !e.root) return;
    e.running = true;
    ++depth_;
    while (!e.stopped) {
        Routine::Handle parent;
        Routine::Handle leaf = Leaf(e.root, &parent);
        if (leaf.done()) {
            if (!parent) break;
            parent.promise().child.destroy();
            // Cleared so that the parent's promise destructor does not destroy the child a second
            // time.
            parent.promise().child = {};
            parent.promise().wait = Routine::Wait::None;
            continue;
        }
        if (!Ready(leaf.promise())) break;
        auto& p = leaf.promise();
        // The old wait is cleared before resuming, because the next co_await writes its own during
        // resume() and clearing afterwards would erase it.
        p.wait = Routine::Wait::None;
        p.tween = {};
        p.async.reset();
        leaf.resume();
    }
    --depth_;
    e.running = false;
    // A stop asked for during the step was only marked by Kill; with `running` now false the frame
    // can be destroyed.
    if (e.stopped || e.root.done()) Kill(e);
}

// A coroutine must not be destroyed while it executes, so a running entry is only marked.
// Destroying the root also destroys its nested children, through the promise destructors.
void RoutineScheduler::Kill(Entry& e) {
    e.stopped = true;
    if (e.running) return;  // finishes its current step, then Advance kills it
    if (e.root) {
        Routine::Handle root = e.root;
        // The handle is emptied first, since destroying the frame runs the destructors of the
        // routine's locals, which may call back into the scheduler.
        e.root = {};
        root.destroy();
    }
    dirty_ = true;
}

void RoutineScheduler::Stop(const Component& owner, std::string_view name) {
    if (name.empty()) return;
    // Goes by index because Kill can run code that starts a routine, and growing entries_ would
    // invalidate iterators. Every live routine of that name is stopped.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (e.owner == &owner && !e.stopped && e.name == name) Kill(e);
    }
}

void RoutineScheduler::StopOwner(const Component& owner) {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i]->owner == &owner && !entries_[i]->stopped) Kill(*entries_[i]);
}

void RoutineScheduler::StopObject(ObjectId object) {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i]->object == object && !entries_[i]->stopped) Kill(*entries_[i]);
}

bool RoutineScheduler::IsRunning(const Component& owner, std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return e->owner == &owner && !e->stopped && e->name == name; });
}

void RoutineScheduler::ResumeDue() {
    // The count is fixed beforehand: routines started during this pass have already taken their
    // first step in Start.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        if (!e.stopped && !e.running) Advance(e);
    }
    Compact();
}

void RoutineScheduler::OnTweenFinished(TweenHandle tween) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (e.stopped || e.running || !e.root) continue;
        Routine::Handle parent;
        Routine::Handle leaf = Leaf(e.root, &parent);
        // Only the leaf can be waiting on the tween. Advance still asks Ready before resuming it.
        if (leaf.promise().wait == Routine::Wait::Tween && leaf.promise().tween == tween) Advance(e);
    }
}

void RoutineScheduler::Compact() {
    // While a step is in progress dirty_ stays set, so a later ResumeDue does the work.
    if (!dirty_ || depth_ > 0) return;
    std::size_t kept = 0;
    for (auto& e : entries_) {
        if (e->stopped && !e->root)
            spare_.push_back(std::move(e));
        else
            entries_[kept++] = std::move(e);
    }
    entries_.resize(kept);
    dirty_ = false;
}

void RoutineScheduler::Clear() {
    for (auto& e : entries_) {
        e->running = false;
        Kill(*e);
    }
    entries_.clear();
    dirty_ = false;
}

// Stopped entries can linger until Compact, so the list's size would count too many.
std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; }));
}

}  // namespace engine
