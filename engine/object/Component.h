#pragma once
#include <memory>
#include <string_view>

#include "engine/object/ObjectId.h"

namespace engine {

class Engine;
class GameObject;
class Transform;
class Routine;
class CopyMap;
class LinkCheck;
struct PointerEventData;

// What pointer events a component wants; the event system bubbles an event up the
// parents until it finds an object with a component that wants it.
enum PointerEventMask : unsigned {
    kPointerNone = 0,
    kPointerDown = 1 << 0,
    kPointerUp = 1 << 1,
    kPointerClick = 1 << 2,
    kPointerEnter = 1 << 3,
    kPointerExit = 1 << 4,
    kPointerBeginDrag = 1 << 5,
    kPointerDrag = 1 << 6,
    kPointerEndDrag = 1 << 7,
};

// The steps of a component's life at which a manager's `get` changes (ManagerOf).
enum class LifeStep { Awake, Start, Destroyed };

// Base of everything attached to a GameObject. Callbacks run on the main thread.
class Component {
public:
    virtual ~Component() = default;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    // The engine of the world this component lives in; valid once it is attached.
    Engine& engine() const;
    Transform& transform() const;
    ObjectId objectId() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Creation callback: when the component first exists on an active object
    // (scene activation, copy, AddComponent). Other objects of the same scene or copy exist.
    virtual void Awake() {}
    // Before the component's first Update, in the frame's start step.
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // The object is being removed; its Refs already read as gone.
    virtual void OnDestroy() {}
    // An animation event raised by an Animator on this object.
    virtual void OnAnimationEvent(std::string_view /*function*/, std::string_view /*argument*/) {}

    virtual unsigned PointerEvents() const { return kPointerNone; }
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}

    // Starts a routine owned by this component; its first step runs now.
    void StartRoutine(Routine routine, std::string_view name = {});
    // Stops every routine of that name on this component; safe from inside it.
    void StopRoutine(std::string_view name);
    void StopAllRoutines();
    bool IsRoutineRunning(std::string_view name) const;

    // A copy for a copied object; CopyMap remaps references into the copied hierarchy.
    virtual std::unique_ptr<Component> Clone() const = 0;
    virtual void OnCopied(const CopyMap& /*map*/) {}

    // Names the scene links this component cannot work without; run once on every component
    // of a scene when it has been built, before any Awake. Links made in Awake are not named.
    virtual void CheckLinks(LinkCheck& /*check*/) const {}

protected:
    Component() = default;
    Component(const Component& other) : enabled_(other.enabled_) {}

private:
    friend class GameObject;
    friend class World;
    // A manager's `get` (ManagerOf): called just before Awake and Start, and just after OnDestroy.
    virtual void Publish(LifeStep /*step*/) {}
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
};

// Gives a component its copy for template copies: derive as `class X : public ComponentOf<X>`.
template <class Derived>
class ComponentOf : public Component {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace engine
