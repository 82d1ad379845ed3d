#pragma once
// Drives the effects gallery (Scenes/FxGallery): dresses the five dancers in the character's body
// with their own suit colours, then loops a timeline that plays every effect in turn (three
// gate-pass bursts in three colours, the colourful burst, the poppers, the hit, the completion
// fireworks), the three dance shows and a few seconds of the two prop shooters.

#include <string>
#include <vector>

#include "game/effects/DancersView.h"
#include "game/effects/PassFxView.h"
#include "game/effects/PropShooter.h"
#include "kit/views/FxView.h"
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/MathTypes.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/routines/Routine.h"

namespace platform {
template <class T>
class TypeBuilder;
}

// One dancer of the gallery: the scene object with the animator that gets the body, and the
// material that replaces the character's suit on it.
struct GalleryDancer {
    platform::Ref<platform::Animator> dancer;
    platform::Ref<platform::Material> suit;
    static void RegisterFields(platform::TypeBuilder<GalleryDancer>& t);
};

class FxGallery final : public platform::Behaviour {
public:
    void Start() override;

    static void RegisterFields(platform::TypeBuilder<FxGallery>& t);

private:
    void Dress(const GalleryDancer& spot);
    platform::Routine CoTimeline();
    platform::Routine CoPause(float seconds);
    static void Log(const std::string& what);

    platform::Ref<platform::SceneObject> _character;  // the template whose body the dancers wear
    platform::Ref<platform::Material> _suit;          // the template's suit material
    std::vector<GalleryDancer> _dancerBodies;
    platform::Ref<PassFxView> _passFx;
    platform::Ref<DancersView> _dancers;
    platform::Ref<Corvix::Scripts::Views::FxView> _hitFx;
    platform::Ref<Corvix::Scripts::Views::FxView> _completeFx;
    std::vector<platform::Ref<PropShooter>> _shooters;
    std::vector<platform::Color> _passColors;
};
