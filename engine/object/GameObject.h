#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/ObjectId.h"
#include "engine/object/Transform.h"

namespace engine {

class World;

// A named scene object: a transform, an active flag and components. Made and
// removed only through World (Instantiate, Destroy) so that Refs stay safe.
class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    ObjectId id() const { return id_; }
    World& world() const { return *world_; }
    // The scene the object belongs to ("" for objects made at run time with no scene).
    const std::string& scene() const { return scene_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    // Activating runs the creation callback of components that never had it, then OnEnable;
    // deactivating runs OnDisable and stops the components' routines.
    void SetActive(bool active);
    bool destroyed() const { return destroyed_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // Depth-first, this object first; includeInactive also searches inactive children.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children()) {
            const GameObject& go = child->gameObject();
            if (!includeInactive && !go.activeSelf()) continue;
            if (auto* t = go.template GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Delivers an animation event to every enabled component of this object.
    void SendAnimationEvent(std::string_view function, std::string_view argument);

private:
    friend class World;
    friend class Transform;
    GameObject(World& world, std::string name) : name_(std::move(name)), world_(&world) {
        transform_.owner_ = this;
    }
    void Attach(std::unique_ptr<Component> component);
    void PropagateActive(bool nowActive);

    std::string name_;
    std::string scene_;
    World* world_;
    ObjectId id_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool active_ = true;
    bool destroyed_ = false;
};

}  // namespace engine
