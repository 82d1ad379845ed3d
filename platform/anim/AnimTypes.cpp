#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/assets/TypeRegistry.h"

// Clips and controllers have rules across fields (key times within the length, a clip behind
// every state). The registry reads fields one by one, so each field of these assets also queues
// the asset's whole-object check, which the loader runs once every field is in.

namespace platform {

namespace {
template <class T>
void RegisterCheckedAsset(const std::string& typeName) {
    TypeInfo info;
    info.name = typeName;
    info.type = typeid(T);
    info.kind = TypeKind::Asset;
    info.create = [] { return std::unique_ptr<Object>(new T()); };
    info.cast = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
    TypeBuilder<T> builder(info);
    T::RegisterFields(builder);
    for (FieldInfo& field : info.fields) {
        auto read = field.read;
        field.read = [read](void* object, const Json& value, LoadContext& ctx) {
            if (!read(object, value, ctx))
                return false;
            T* asset = static_cast<T*>(object);
            ctx.Defer([asset](LoadContext& c) { return asset->CheckLoaded(c); });
            return true;
        };
    }
    TypeRegistry::Add(std::move(info));
}
}  // namespace

void RegisterAnimTypes() {
    TypeRegistry::RegisterPlain<KeyTracks>("KeyTracks");
    TypeRegistry::RegisterPlain<BoneTrack>("BoneTrack");
    TypeRegistry::RegisterPlain<AnimatorState>("AnimatorState");
    TypeRegistry::RegisterPlain<AnimatorLayer>("AnimatorLayer");
    RegisterCheckedAsset<AnimationClip>("AnimationClip");
    RegisterCheckedAsset<AnimatorController>("AnimatorController");
    TypeRegistry::RegisterComponent<Animator>("Animator");
}

}  // namespace platform
