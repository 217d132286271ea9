#pragma once
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

class GameObject;

// Position, rotation about z (degrees) and scale, relative to the parent.
class Transform {
public:
    Vec3 localPosition;
    float localRotation = 0;
    Vec3 localScale = Vec3::One();

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const { return parent_; }
    // Re-parents; with keepWorldPosition the world position stays where it was.
    void SetParent(Transform* parent, bool keepWorldPosition = false);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const;
    // Finds a descendant by a path of names separated by '/'; nullptr if none.
    Transform* Find(std::string_view path) const;

    Affine LocalToWorld() const;
    Vec3 position() const;
    void SetPosition(Vec3 world);
    float rotation() const;
    Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().Apply(local); }

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
