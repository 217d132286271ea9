/*
 * Keeps parent and child links and works out world values on demand by walking up the parents.
 * Only local values are stored, so a change to a parent shows in its descendants at the next read,
 * with no cache to refresh.
 */
#include "engine/object/Transform.h"

#include <algorithm>

#include "engine/object/GameObject.h"

namespace engine {

void Transform::SetParent(Transform* parent, bool keepWorldPosition) {
    if (parent == parent_ || parent == this) return;
    // Both world values are read before the link changes, since they depend on the old parent. For
    // a world rotation of 90 under a new parent at 30, the local rotation becomes 60; scale is not
    // compensated.
    const Vec3 world = position();
    const float worldRotation = rotation();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorldPosition) {
        SetPosition(world);
        localRotation = parent_ ? worldRotation - parent_->rotation() : worldRotation;
    }
}

Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(i)];
}

// An empty path returns this transform. The first live child with a matching name is taken without
// backtracking, so "a/b" fails if that child has no "b", even when a second "a" has one.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : at->children_)
            if (child->gameObject().name() == name && !child->gameObject().destroyed()) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

Affine Transform::LocalToWorld() const {
    Affine local = Affine::TRS(localPosition, localRotation, localScale);
    return parent_ ? parent_->LocalToWorld() * local : local;
}

Vec3 Transform::position() const {
    return parent_ ? parent_->LocalToWorld().Apply(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
    localPosition = parent_ ? parent_->LocalToWorld().Inverse().Apply(world) : world;
}

float Transform::rotation() const {
    return parent_ ? parent_->rotation() + localRotation : localRotation;
}

}  // namespace engine
