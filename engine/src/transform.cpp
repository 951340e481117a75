/*
 * Keeps a tree of transforms in which each node stores position, rotation and scale relative to
 * its parent, and world values are worked out on demand by walking up. World setters convert back
 * to local values through the parent and then call Changed. SetParent keeps three things in step:
 * the children lists, the physics counts of the ancestors and, on request, the world pose. The
 * order of a children list is the sibling order, which Find and the sibling index functions rely
 * on.
 */
#include "engine/transform.h"

#include <algorithm>

#include "engine/game_object.h"

namespace engine {

Vec3 Transform::Position() const {
    return parent ? parent->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 p) {
    localPosition = parent ? parent->InverseTransformPoint(p) : p;
    Changed();
}

Quat Transform::Rotation() const {
    return parent ? parent->Rotation() * localRotation : localRotation;
}

void Transform::SetRotation(Quat q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    localRotation = parent ? parent->Rotation().Inverse() * q : q;
    Changed();
}

Vec3 Transform::LossyScale() const {
    return parent ? Vec3::Scale(parent->LossyScale(), localScale) : localScale;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    // Scale, then rotate, then move; InverseTransformPoint undoes them in the opposite order,
    // outermost parent first.
    Vec3 p = localPosition + localRotation * Vec3::Scale(localScale, local);
    return parent ? parent->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 p = parent ? parent->InverseTransformPoint(world) : world;
    Vec3 v = localRotation.Inverse() * (p - localPosition);
    // An axis scaled to nearly 0 has no inverse; it gives 0 here instead of infinity.
    auto safe = [](float s) { return std::fabs(s) > 1e-8f ? 1.0f / s : 0.0f; };
    return {v.x * safe(localScale.x), v.y * safe(localScale.y), v.z * safe(localScale.z)};
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    // A parent can never end up below its own child.
    if (newParent && newParent->IsChildOf(this)) return;
    // World values must be read while the old parent is still attached.
    Vec3 worldPos = Position();
    Quat worldRot = Rotation();
    Vec3 worldScale = LossyScale();
    if (parent) parent->DropChild(this);
    // The physics count of this branch moves with it.
    for (Transform* t = parent; t && physicsBelow; t = t->parent) t->physicsBelow -= physicsBelow;
    parent = newParent;
    for (Transform* t = parent; t && physicsBelow; t = t->parent) t->physicsBelow += physicsBelow;
    if (parent) parent->children.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec3 ps = parent ? parent->LossyScale() : Vec3::One();
        // Under a parent scaled to nearly 0 the world scale is stored as it is, which avoids a
        // division by 0.
        auto div = [](float a, float b) { return std::fabs(b) > 1e-8f ? a / b : a; };
        localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    Changed();
    owner->UpdateActiveInHierarchy();
}

void Transform::DropChild(const Transform* child) {
    // Looked for from both ends at once: a pool hands out its oldest copy and takes back the
    // newest, a parent going away drops its children first to last, and a pour or a pool holds
    // hundreds; a scan of the whole list each time made filling or clearing one quadratic.
    size_t lo = 0, hi = children.size();
    while (lo < hi) {
        // With five children the order looked at is 0, 4, 1, 3, 2; erasing keeps the order of the
        // others.
        if (children[lo] == child) {
            children.erase(children.begin() + std::ptrdiff_t(lo));
            return;
        }
        --hi;
        if (children[hi] == child) {
            children.erase(children.begin() + std::ptrdiff_t(hi));
            return;
        }
        ++lo;
    }
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        const Transform* next = nullptr;
        // The first child of that name is taken for good: a later namesake is not tried when the
        // rest of the path fails.
        for (Transform* c : at->children)
            if (c->owner->Name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Transform*>(at);
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent) t = t->parent;
    return t;
}

// A transform counts as its own child here, so SetParent also refuses to hang one under itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent)
        if (t == other) return true;
    return false;
}

int Transform::SiblingIndex() const {
    if (!parent) return 0;
    auto& s = parent->children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent) return;
    auto& s = parent->children;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The index counts the list without this one: in A, B, C, moving A to 1 gives B, A, C.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

}  // namespace engine
