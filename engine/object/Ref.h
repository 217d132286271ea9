#pragma once
#include <type_traits>

#include "engine/object/GameObject.h"
#include "engine/object/World.h"

namespace engine {

// A handle to a GameObject, its Transform or one of its components that reads as
// null once the object is removed. Keep these across frames, never raw pointers.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    Ref(T& p) { Reset(&p); }

    T* get() const { return world_ && world_->IsAlive(id_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    ObjectId id() const { return id_; }

private:
    void Reset(T* p) {
        ptr_ = p;
        if (!p) return;
        GameObject* go;
        if constexpr (std::is_same_v<std::remove_const_t<T>, GameObject>)
            go = const_cast<GameObject*>(p);
        else
            go = &p->gameObject();
        world_ = &go->world();
        id_ = go->id();
    }
    T* ptr_ = nullptr;
    World* world_ = nullptr;
    ObjectId id_;
};

// Old object -> its copy, for remapping references inside a copied hierarchy.
class CopyMap {
public:
    // A reference into the copied hierarchy becomes the matching one in the copy; others stay.
    template <class T>
    Ref<T> Map(const Ref<T>& ref) const {
        T* p = ref.get();
        if (!p) return ref;
        GameObject* copy = Find(ref.id());
        if (!copy) return ref;
        if constexpr (std::is_same_v<T, GameObject>) {
            return Ref<T>(copy);
        } else if constexpr (std::is_same_v<T, Transform>) {
            return Ref<T>(&copy->transform());
        } else {
            const auto& from = p->gameObject().components();
            for (std::size_t i = 0; i < from.size(); ++i)
                if (from[i].get() == p) return Ref<T>(static_cast<T*>(copy->components()[i].get()));
            return ref;
        }
    }
    void Add(ObjectId from, GameObject* to) { pairs_.push_back({from, to}); }

private:
    GameObject* Find(ObjectId id) const {
        for (auto& [from, to] : pairs_)
            if (from == id) return to;
        return nullptr;
    }
    std::vector<std::pair<ObjectId, GameObject*>> pairs_;
};

}  // namespace engine
