#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/ObjectId.h"
#include "engine/routine/Routine.h"

namespace engine {

class Component;
class Time;

// Runs every component's routines. A stopped routine never resumes; one that is
// running when it is stopped finishes its current step first.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& clock) : clock_(clock) {}
    ~RoutineScheduler();
    // Runs the first step now, in the caller's frame.
    void Start(Component& owner, Routine routine, std::string_view name);
    void Stop(const Component& owner, std::string_view name);
    void StopOwner(const Component& owner);
    void StopObject(ObjectId object);
    bool IsRunning(const Component& owner, std::string_view name) const;
    // Frame step: resumes every routine whose wait is over.
    void ResumeDue();
    // A tween finished or was killed: resume the routines waiting for it now.
    void OnTweenFinished(TweenHandle tween);
    void Clear();
    std::size_t Count() const;

private:
    struct Entry {
        Component* owner;
        ObjectId object;
        std::string name;
        Routine::Handle root;
        bool running = false;
        bool stopped = false;
    };
    void Advance(Entry& e);
    bool Ready(const Routine::promise_type& p) const;
    void Kill(Entry& e);
    void Compact();

    const Time& clock_;
    std::vector<std::unique_ptr<Entry>> entries_;
    // Entries of ended routines, reused so that starting a routine allocates nothing.
    std::vector<std::unique_ptr<Entry>> spare_;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
