/*
 * Dresses the dancers, prepares the effect views and then runs an endless timeline as a coroutine.
 * Start does the work in that order, so the timeline finds the views ready. CoTimeline triggers
 * one effect after another and yields a pause or a dance routine between them, which sets the
 * rhythm without any Update method. The log lines mark which part of the round is on.
 */
#include "samples/fx/FxGallery.h"

#include "kit/utils/CoroutineUtils.h"
#include "platform/assets/Resources.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"

// The dancers are plain objects of the scene file (so that the dancers view can name their
// animators); only their bodies come from the character template, instantiated under them.
// Copying the whole character into the scene file five times was the alternative.

using namespace platform;
using Corvix::Scripts::Utils::CoroutineUtils;

void GalleryDancer::RegisterFields(TypeBuilder<GalleryDancer>& t) {
    t.Field("dancer", &GalleryDancer::dancer).Field("suit", &GalleryDancer::suit);
}

void FxGallery::RegisterFields(TypeBuilder<FxGallery>& t) {
    t.Field("_character", &FxGallery::_character)
        .Field("_suit", &FxGallery::_suit)
        .Field("_dancerBodies", &FxGallery::_dancerBodies)
        .Field("_passFx", &FxGallery::_passFx)
        .Field("_dancers", &FxGallery::_dancers)
        .Field("_hitFx", &FxGallery::_hitFx)
        .Field("_completeFx", &FxGallery::_completeFx)
        .Field("_shooters", &FxGallery::_shooters)
        .Field("_passColors", &FxGallery::_passColors);
}

void FxGallery::Log(const std::string& what) {
    platform::Log::Info("[FxGallery] " + what);
}

// Copies the template's children, not its root, under the dancer, because the dancer object
// already has the animator. The copies take the original child names. Afterwards only renderers
// with the template's suit material get the dancer's own suit.
void FxGallery::Dress(const GalleryDancer& spot) {
    if (!spot.dancer)
        return;
    Ref<SceneObject> body;
    for (const auto& child : _character->children()) {
        body = Instantiate(*child, &spot.dancer->transform());
        if (body)
            body->name(child->name());  // the clips address bones by path from the animator
    }
    if (!body || !spot.suit)
        return;
    for (const Ref<MeshRenderer>& r : spot.dancer->GetComponentsInChildren<MeshRenderer>(true))
        if (r->sharedMaterial() == _suit)
            r->sharedMaterial(spot.suit);
}

void FxGallery::Start() {
    // These five are used below and in the timeline without another test, so one missing field
    // stops the whole gallery. Empty shooter slots are allowed and skipped later.
    if (!_character || !_passFx || !_dancers || !_hitFx || !_completeFx) {
        // Written with its namespace because the class has a Log method of its own that hides the
        // platform's.
        platform::Log::Error("[FxGallery] start failed: a field of the gallery is not set");
        return;
    }
    for (const GalleryDancer& spot : _dancerBodies)
        Dress(spot);
    _passFx->Setup();
    _dancers->Initialize();
    _hitFx->Initialize();
    _completeFx->Initialize();
    StartRoutine(CoTimeline());
}

// Wraps the wait in a routine of this class, so the timeline can yield a pause in one short
// expression.
Routine FxGallery::CoPause(float seconds) {
    Routine wait = CoroutineUtils::CoWait(seconds);
    co_yield std::move(wait);
}

// The pauses of one round add up to 15.1 seconds plus 0.5 for each pass colour, so 16.6 with three
// colours. The time taken by the three dance routines comes on top.
Routine FxGallery::CoTimeline() {
    while (true) {
        _dancers->Setup();
        Log("pass bursts");
        for (const Color& color : _passColors) {
            _passFx->PlayColorFx(color);
            co_yield CoPause(0.5f);
        }
        co_yield CoPause(0.6f);
        Log("colourful burst");
        _passFx->PlayColorfulFx();
        co_yield CoPause(1.4f);
        Log("poppers");
        _dancers->PlayPopperFx();
        co_yield CoPause(2.6f);
        Log("hit");
        _hitFx->Play();
        co_yield CoPause(1.2f);
        Log("completion");
        _completeFx->Play();
        co_yield CoPause(2.8f);
        // The shows are numbered 2 to 4 for CoPlay but logged as 1 to 3.
        for (int show = 2; show <= 4; ++show) {
            Log("dance show " + std::to_string(show - 1));
            Routine dance = _dancers->CoPlay(show);
            // The timeline yields the dance routine itself, so the pause after it belongs to the
            // gap between shows, not to the dance.
            co_yield std::move(dance);
            co_yield CoPause(0.5f);
        }
        _dancers->Setup();
        Log("props");
        for (const Ref<PropShooter>& shooter : _shooters)
            if (shooter)
                shooter->SetActiveThrow(true);
        co_yield CoPause(3.0f);
        for (const Ref<PropShooter>& shooter : _shooters)
            if (shooter)
                shooter->SetActiveThrow(false);
        co_yield CoPause(2.0f);
        // Throwing stops two seconds before this, leaving time for props already in the air. The
        // next round switches the same shooters on again, so Dispose must leave them able to
        // restart.
        for (const Ref<PropShooter>& shooter : _shooters)
            if (shooter)
                shooter->Dispose();
    }
}
