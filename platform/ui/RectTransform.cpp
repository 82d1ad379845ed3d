#include "platform/ui/RectTransform.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasModule.h"

// Layout is eager for field changes (a read of position() right after a change is already right)
// and lazy only for a change of parent, which the transform hears about in the middle of marking
// its subtree, where moving it again would re-enter that walk.

namespace platform {
namespace {
unsigned long long gLayouts = 0;
}

unsigned long long RectTransform::layoutCount() {
    return gLayouts;
}

std::unique_ptr<Transform> RectTransform::NewOfSameKind() const {
    auto copy = std::make_unique<RectTransform>();
    copy->_anchorMin = _anchorMin;
    copy->_anchorMax = _anchorMax;
    copy->_pivot = _pivot;
    copy->_sizeDelta = _sizeDelta;
    copy->_anchoredPosition = _anchoredPosition;
    return copy;
}

void RectTransform::anchorMin(Vector2 v) {
    if (v == _anchorMin)
        return;
    _anchorMin = v;
    Invalidate(true);
}
void RectTransform::anchorMax(Vector2 v) {
    if (v == _anchorMax)
        return;
    _anchorMax = v;
    Invalidate(true);
}
void RectTransform::pivot(Vector2 v) {
    if (v == _pivot)
        return;
    _pivot = v;
    Invalidate(true);
}
void RectTransform::sizeDelta(Vector2 v) {
    if (v == _sizeDelta)
        return;
    _sizeDelta = v;
    Invalidate(true);
}
void RectTransform::anchoredPosition(Vector2 v) {
    if (v == _anchoredPosition)
        return;
    _anchoredPosition = v;
    Invalidate(false);  // the rectangle itself keeps its size and pivot: children stay put
}

Vector2 RectTransform::offsetMin() const {
    return {_anchoredPosition.x - _sizeDelta.x * _pivot.x, _anchoredPosition.y - _sizeDelta.y * _pivot.y};
}
Vector2 RectTransform::offsetMax() const {
    return {_anchoredPosition.x + _sizeDelta.x * (1 - _pivot.x),
            _anchoredPosition.y + _sizeDelta.y * (1 - _pivot.y)};
}
void RectTransform::offsetMin(Vector2 v) {
    const Vector2 d = v - offsetMin();
    _sizeDelta = _sizeDelta - d;
    _anchoredPosition = _anchoredPosition + Vector2(d.x * (1 - _pivot.x), d.y * (1 - _pivot.y));
    Invalidate(true);
}
void RectTransform::offsetMax(Vector2 v) {
    const Vector2 d = v - offsetMax();
    _sizeDelta = _sizeDelta + d;
    _anchoredPosition = _anchoredPosition + Vector2(d.x * _pivot.x, d.y * _pivot.y);
    Invalidate(true);
}

void RectTransform::SetLayout(Vector2 anchorMinValue, Vector2 anchorMaxValue, Vector2 pivotValue,
                              Vector2 sizeDeltaValue, Vector2 anchoredPositionValue) {
    _anchorMin = anchorMinValue;
    _anchorMax = anchorMaxValue;
    _pivot = pivotValue;
    _sizeDelta = sizeDeltaValue;
    _anchoredPosition = anchoredPositionValue;
    Invalidate(true);
}

Rect RectTransform::rect() const {
    EnsureLayout();
    return _rect;
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    const Rect r = rect();
    const Matrix4x4& m = localToWorldMatrix();
    corners[0] = m.MultiplyPoint3x4({r.x, r.y, 0});
    corners[1] = m.MultiplyPoint3x4({r.x, r.y + r.height, 0});
    corners[2] = m.MultiplyPoint3x4({r.x + r.width, r.y + r.height, 0});
    corners[3] = m.MultiplyPoint3x4({r.x + r.width, r.y, 0});
}

void RectTransform::OnWorldChanged() {
    CanvasModule::MarkChanged();
    // Flags only: the world walk that called us is still running over this subtree. The new
    // parent's rectangle is read on the next EnsureLayout.
    if (!_applying && parent() != _layoutParent)
        _layoutDirty = true;
}

void RectTransform::Invalidate(bool subtree) {
    CanvasModule::MarkChanged();
    _layoutDirty = true;
    EnsureLayout();
    if (!subtree)
        return;
    // Depth first, parents before children, so each child reads its parent's new rectangle.
    sceneObject().Visit(true, [](SceneObject& o) {
        if (auto* rt = dynamic_cast<RectTransform*>(&o.transform()))
            rt->EnsureLayout();
        return true;
    });
}

void RectTransform::EnsureLayout() const {
    if (_layoutDirty || parent() != _layoutParent)
        const_cast<RectTransform*>(this)->Relayout();
}

void RectTransform::Relayout() {
    Transform* p = parent();
    Rect parentRect;
    if (auto* prt = dynamic_cast<RectTransform*>(p))
        parentRect = prt->rect();
    const Vector2 lo(parentRect.x + parentRect.width * _anchorMin.x,
                     parentRect.y + parentRect.height * _anchorMin.y);
    const Vector2 hi(parentRect.x + parentRect.width * _anchorMax.x,
                     parentRect.y + parentRect.height * _anchorMax.y);
    const Vector2 size = (hi - lo) + _sizeDelta;
    const Rect before = _rect;
    _rect = Rect(-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y);
    const Vector3 old = localPosition();
    const Vector3 placed(lo.x + (hi.x - lo.x) * _pivot.x + _anchoredPosition.x,
                         lo.y + (hi.y - lo.y) * _pivot.y + _anchoredPosition.y, old.z);
    _layoutDirty = false;
    _layoutParent = p;
    ++gLayouts;
    if (!(_rect == before)) {
        // The children's anchors are fractions of this rectangle.
        for (auto& child : sceneObject().children())
            if (auto* rt = dynamic_cast<RectTransform*>(&child->transform()))
                rt->_layoutDirty = true;
    }
    if (!(placed == old)) {
        _applying = true;
        localPosition(placed);
        _applying = false;
    }
}

}  // namespace platform
