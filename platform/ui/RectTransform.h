#pragma once
// The transform of a UI element. An object gets one instead of a plain Transform when it is
// created (Scene::CreateObjectWith<RectTransform>). Its rectangle is laid out against the parent's
// rectangle: the anchors are fractions of the parent's rectangle, sizeDelta is what the element
// adds to the span between them, anchoredPosition moves the pivot from the point the anchors give,
// and the pivot is the fraction of the element's own rectangle that sits at the local origin.
//
// Layout runs when a field of this transform changes (and for the subtree when its rectangle
// changes), or on the first read after the object joins a new parent; never once per frame.
// The result drives localPosition (x, y); z, rotation and scale stay the caller's.

#include <memory>

#include "platform/core/MathTypes.h"
#include "platform/core/Transform.h"

namespace platform {

class RectTransform : public Transform {
public:
    RectTransform() = default;
    // A transform of the same kind carrying the same layout fields (a clone lays out the same).
    std::unique_ptr<Transform> NewOfSameKind() const override;

    Vector2 anchorMin() const { return _anchorMin; }
    void anchorMin(Vector2 v);
    Vector2 anchorMax() const { return _anchorMax; }
    void anchorMax(Vector2 v);
    Vector2 pivot() const { return _pivot; }
    void pivot(Vector2 v);
    Vector2 sizeDelta() const { return _sizeDelta; }
    void sizeDelta(Vector2 v);
    Vector2 anchoredPosition() const { return _anchoredPosition; }
    void anchoredPosition(Vector2 v);
    // The edges relative to the anchors: lower-left and upper-right corner offsets, in the parent's
    // units. Setting one keeps the opposite edge where it is.
    Vector2 offsetMin() const;
    void offsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void offsetMax(Vector2 v);
    // Sets both anchors, the pivot and the size in one layout pass.
    void SetLayout(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 sizeDelta,
                   Vector2 anchoredPosition);

    // The rectangle in local space: the origin is the pivot, so x = -pivot.x * width.
    Rect rect() const;
    // World-space corners: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 corners[4]) const;
    // Applies a pending layout now (a read of rect() or a world value after a reparent does too).
    void ForceLayout() const { EnsureLayout(); }

    // Layout passes run since the process started, for tests and benchmarks of "only when changed".
    static unsigned long long layoutCount();

protected:
    void OnWorldChanged() override;

private:
    void EnsureLayout() const;
    // Marks this transform for layout; `subtree` also marks the rect transforms below it (their
    // rectangles follow this one's). Applies the layout at once.
    void Invalidate(bool subtree);
    void Relayout();

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100, 100};
    Vector2 _anchoredPosition;

    mutable Rect _rect{-50, -50, 100, 100};
    mutable bool _layoutDirty = true;
    mutable bool _applying = false;
    mutable const Transform* _layoutParent = nullptr;
};

}  // namespace platform
