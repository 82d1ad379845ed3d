#include "game/autoplay/PoseProbe.h"

// The probe copies transforms rather than instantiating the character template a second time:
// a second character would bring bodies, joints and colliders into the physics world, where they
// would touch the walls and the visible character. The probe has none of them.

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics.h"

using namespace platform;

PoseProbe::~PoseProbe() {
    Destroy();
}

void PoseProbe::Destroy() {
    if (_root && !_root->isDestroyRequested())
        platform::Destroy(_root.get());
    _root.Reset();
    _animator.Reset();
    _sourceRoot.Reset();
    _limbs.clear();
}

bool PoseProbe::Build(const Animator& source, Scene& scene, std::string& error) {
    Destroy();
    if (!source.runtimeAnimatorController()) {
        error = "the character's animator has no controller";
        return false;
    }
    const Transform& sourceRoot = source.transform();
    SceneObject& root = scene.CreateObject("AutoplayPoseProbe");
    // Inactive: nothing of it renders or runs, and its animator poses only when asked.
    root.SetActive(false);
    _root = Ref<SceneObject>(&root);
    _sourceRoot = Ref<Transform>(const_cast<Transform*>(&sourceRoot));
    root.transform().localScale(sourceRoot.lossyScale());
    for (int i = 0; i < sourceRoot.childCount(); ++i)
        Copy(*sourceRoot.GetChild(i), root);
    Animator& animator = root.AddComponent<Animator>();
    animator.runtimeAnimatorController(source.runtimeAnimatorController());
    _animator = Ref<Animator>(&animator);
    // The root's own colliders (if any) sit on the root copy.
    for (const Ref<Collider>& c : source.sceneObject().GetComponents<Collider>()) {
        if (c->isTrigger())
            continue;
        Limb limb;
        limb.bone = &root.transform();
        c->GetPrimitives(limb.pieces);
        _limbs.push_back(std::move(limb));
    }
    if (_limbs.empty()) {
        error = "the character has no solid collider under its animator";
        Destroy();
        return false;
    }
    return true;
}

void PoseProbe::Copy(const Transform& from, SceneObject& parentCopy) {
    SceneObject& copy = parentCopy.scene()->CreateObject(from.sceneObject().name(), &parentCopy);
    Transform& t = copy.transform();
    t.localPosition(from.localPosition());
    t.localRotation(from.localRotation());
    t.localScale(from.localScale());
    for (const Ref<Collider>& c : from.sceneObject().GetComponents<Collider>()) {
        if (c->isTrigger())
            continue;
        Limb limb;
        limb.bone = &t;
        c->GetPrimitives(limb.pieces);
        _limbs.push_back(std::move(limb));
    }
    for (int i = 0; i < from.childCount(); ++i)
        Copy(*from.GetChild(i), copy);
}

void PoseProbe::Pose(const std::string& state, float normalizedTime) {
    if (!_animator)
        return;
    if (_sourceRoot)
        _root->transform().SetPositionAndRotation(_sourceRoot->position(), _sourceRoot->rotation());
    _animator->Play(state, 0, normalizedTime);
    _animator->Update(0);  // applies the request without advancing the motion
}

bool PoseProbe::Touches(const SceneObject& target, Vector3 offset) const {
    for (const Limb& limb : _limbs) {
        const Vector3 position = limb.bone->position() + offset;
        const Quaternion rotation = limb.bone->rotation();
        const Vector3 scale = limb.bone->lossyScale();
        for (const ShapePrimitive& piece : limb.pieces)
            if (Physics::CheckShapeAgainst(piece, position, rotation, scale, target))
                return true;
    }
    return false;
}
