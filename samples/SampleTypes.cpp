/*
 * Puts the sample scenes' types into the TypeRegistry, each under a string equal to its class
 * name. Behaviours go in through RegisterComponent, while the two structs that are not behaviours,
 * StageDancer and GalleryDancer, go in through RegisterPlain. These two are the element types of
 * list fields in CharacterStage and FxGallery, which is why they need entries of their own.
 */
#include "samples/SampleTypes.h"

#include "platform/assets/TypeRegistry.h"
#include "samples/character/CharacterStage.h"
#include "samples/character/LevelStage.h"
#include "samples/character/MotionCheckStage.h"
#include "samples/character/RagdollStage.h"
#include "samples/fx/FxGallery.h"
#include "samples/sandbox/ContactLogger.h"
#include "samples/sandbox/PropsSandbox.h"
#include "samples/sandbox/RenderSandbox.h"
#include "samples/sandbox/SandboxPaddle.h"
#include "samples/ui/UiGallery.h"

// A new sample behaviour needs its include above and a line here. A struct that a behaviour holds
// in a registered field, as CharacterStage holds its dancers, needs a RegisterPlain line too.
void RegisterSampleTypes() {
    using platform::TypeRegistry;
    // The sandbox scenes (Scenes/Sandbox, Scenes/RenderSandbox, Scenes/PropsSandbox).
    TypeRegistry::RegisterComponent<SandboxPaddle>("SandboxPaddle");
    TypeRegistry::RegisterComponent<ContactLogger>("ContactLogger");
    TypeRegistry::RegisterComponent<RenderSandbox>("RenderSandbox");
    TypeRegistry::RegisterComponent<PropsSandbox>("PropsSandbox");
    // The character scene (Scenes/Character).
    TypeRegistry::RegisterPlain<StageDancer>("StageDancer");
    TypeRegistry::RegisterComponent<CharacterStage>("CharacterStage");
    // The effects gallery (Scenes/FxGallery).
    TypeRegistry::RegisterPlain<GalleryDancer>("GalleryDancer");
    TypeRegistry::RegisterComponent<FxGallery>("FxGallery");
    // The ragdoll scene (Scenes/Ragdoll).
    TypeRegistry::RegisterComponent<RagdollStage>("RagdollStage");
    // The UI gallery (Scenes/UiGallery).
    TypeRegistry::RegisterComponent<UiGallery>("UiGallery");
    // The level preview (Scenes/LevelPreview).
    TypeRegistry::RegisterComponent<LevelStage>("LevelStage");
    // The motion-check scene (Scenes/MotionCheck).
    TypeRegistry::RegisterComponent<MotionCheckStage>("MotionCheckStage");
}
