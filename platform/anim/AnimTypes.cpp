#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/assets/TypeRegistry.h"

// Clips and controllers have rules across fields (key times within the length, a clip behind
// every state); they give them to the registry as their Validate check, which the loader runs
// once every field of the file is in.

namespace platform {

void RegisterAnimTypes() {
    TypeRegistry::RegisterPlain<KeyTracks>("KeyTracks");
    TypeRegistry::RegisterPlain<BoneTrack>("BoneTrack");
    TypeRegistry::RegisterPlain<AnimatorState>("AnimatorState");
    TypeRegistry::RegisterPlain<AnimatorLayer>("AnimatorLayer");
    TypeRegistry::RegisterAsset<AnimationClip>("AnimationClip");
    TypeRegistry::RegisterAsset<AnimatorController>("AnimatorController");
    TypeRegistry::RegisterComponent<Animator>("Animator");
}

}  // namespace platform
