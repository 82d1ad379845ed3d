#pragma once
// Alpha and pointer switches for a subtree of the UI. Children inherit them: alphas multiply
// down the tree, and a group that is not interactable (or does not block raycasts) switches that
// off for everything below it, unless a group below ignores its parents' groups.

#include "platform/core/Component.h"

namespace platform {

class SceneObject;
template <class T>
class TypeBuilder;

class CanvasGroup final : public Component {
public:
    CanvasGroup() = default;

    // 0 to 1; values outside are kept but draw clamped.
    float alpha() const { return _alpha; }
    void alpha(float value);
    bool interactable() const { return _interactable; }
    void interactable(bool value) { _interactable = value; }
    bool blocksRaycasts() const { return _blocksRaycasts; }
    void blocksRaycasts(bool value) { _blocksRaycasts = value; }
    bool ignoreParentGroups() const { return _ignoreParentGroups; }
    void ignoreParentGroups(bool value);

    // What the enabled groups on `object` and above it give that object.
    static float EffectiveAlpha(const SceneObject& object);
    static bool IsInteractable(const SceneObject& object);
    static bool BlocksRaycasts(const SceneObject& object);

    void OnEnable() override;
    void OnDisable() override;

    static void RegisterFields(TypeBuilder<CanvasGroup>& t);

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace platform
