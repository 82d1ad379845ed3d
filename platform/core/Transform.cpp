#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace platform {

void Transform::localPosition(Vector3 p) {
    _localPosition = p;
    Touch();
}
void Transform::localRotation(Quaternion q) {
    _localRotation = q.normalized();
    Touch();
}
void Transform::localScale(Vector3 s) {
    _localScale = s;
    Touch();
}

Transform* Transform::parent() const {
    SceneObject* p = sceneObject().parentObject();
    return p ? &p->transform() : nullptr;
}

Vector3 Transform::position() const {
    Vector3 p = _localPosition;
    for (Transform* t = parent(); t; t = t->parent())
        p = t->_localRotation * Vector3::Scale(t->_localScale, p) + t->_localPosition;
    return p;
}

void Transform::position(Vector3 world) {
    Transform* p = parent();
    localPosition(p ? p->InverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const {
    Quaternion q = _localRotation;
    for (Transform* t = parent(); t; t = t->parent())
        q = t->_localRotation * q;
    return q;
}

void Transform::rotation(Quaternion world) {
    Transform* p = parent();
    localRotation(p ? Quaternion::Inverse(p->rotation()) * world : world);
}

Vector3 Transform::lossyScale() const {
    Vector3 s = _localScale;
    for (Transform* t = parent(); t; t = t->parent())
        s = Vector3::Scale(t->_localScale, s);
    return s;
}

void Transform::SetPositionAndRotation(Vector3 world, Quaternion rot) {
    position(world);
    rotation(rot);
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 m = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    for (Transform* t = parent(); t; t = t->parent())
        m = Matrix4x4::TRS(t->_localPosition, t->_localRotation, t->_localScale) * m;
    return m;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = _localRotation * Vector3::Scale(_localScale, local) + _localPosition;
    for (Transform* t = parent(); t; t = t->parent())
        p = t->_localRotation * Vector3::Scale(t->_localScale, p) + t->_localPosition;
    return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Transform* p = parent();
    Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
    Vector3 v = Quaternion::Inverse(_localRotation) * (inParent - _localPosition);
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safeDiv(v.x, _localScale.x), safeDiv(v.y, _localScale.y), safeDiv(v.z, _localScale.z)};
}

Vector3 Transform::TransformVector(Vector3 local) const {
    return TransformPoint(local) - TransformPoint(Vector3());
}

void Transform::Translate(Vector3 delta, bool worldSpace) {
    position(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vector3 eulerDegrees, bool worldSpace) {
    Quaternion r = Quaternion::Euler(eulerDegrees);
    if (worldSpace) {
        rotation(r * rotation());
    } else {
        localRotation(_localRotation * r);
    }
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    Vector3 dir = worldTarget - position();
    if (dir.sqrMagnitude() < 1e-12f)
        return;
    rotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    SceneObject& self = sceneObject();
    if (!self.scene()) {
        Log::Error("[Transform] SetParent: object has no scene");
        return;
    }
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) {
        Log::Error(Str("[Transform] SetParent: '", self.name(),
                       "' cannot become a child of itself or its descendant"));
        return;
    }
    if (newParent && newParent->sceneObject().scene() != self.scene()) {
        Log::Error(
            Str("[Transform] SetParent: '", self.name(), "' and its new parent are in different scenes"));
        return;
    }
    if (newParent == parent())
        return;
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    self.scene()->Reparent(self, newParent ? &newParent->sceneObject() : nullptr);
    if (worldPositionStays) {
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3::one();
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
        _localScale = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
        rotation(wr);
        position(wp);
    }
    Touch();
}

int Transform::childCount() const {
    return static_cast<int>(sceneObject().children().size());
}

Transform* Transform::GetChild(int index) const {
    auto& c = sceneObject().children();
    if (index < 0 || index >= static_cast<int>(c.size())) {
        Log::Error(
            Str("[Transform] GetChild: index ", index, " out of range on '", sceneObject().name(), "'"));
        return nullptr;
    }
    return &c[static_cast<std::size_t>(index)]->transform();
}

Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    std::size_t start = 0;
    while (cur && start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (auto& c : cur->sceneObject().children())
            if (c->name() == part && !c->_destroyed) {
                next = &c->transform();
                break;
            }
        cur = next;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

int Transform::GetSiblingIndex() const {
    SceneObject& self = sceneObject();
    const auto& list = self.parentObject() ? self.parentObject()->children() : self.scene()->roots();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &self)
            return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    SceneObject& self = sceneObject();
    if (self.scene())
        self.scene()->MoveSibling(self, index);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &other)
            return true;
    return false;
}

Transform& Transform::root() const {
    const Transform* t = this;
    while (t->parent())
        t = t->parent();
    return const_cast<Transform&>(*t);
}

}  // namespace platform
