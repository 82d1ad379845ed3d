// A phone-sized canvas of 30 elements (ten panels, each with an icon and a label) laid out for
// 405 x 878 on the 810 x 1755 screen. Each frame moves one panel, so the canvas lays out that
// panel, rebuilds its batches and (with a context) uploads and draws them.
//   /0: no GL context: layout and batching alone; a warm frame allocates nothing.
//   /1: the offscreen context: the same plus the upload and the one draw call. Its allocs are
//       Mesa's software rasterizer (swrast_dri.so) at work: it allocates on every frame that
//       draws, even with nothing changed.
// BM_UiGallery runs the shipped UI gallery (every widget, the FPS view, the debug menu): each
// iteration moves the touch pad's marker (one element laid out again), raycasts one pointer over
// the pad through every raycaster (the canvas's and the hidden command), sets the fade view's
// alpha and draws a frame. The gallery's own fade loop is stopped after the warm-up: each fade
// it starts is a new routine frame, which is the sample's cost, not the canvas's. /0 allocates
// nothing once warm; /1 adds the allocations of the GL path (12 a frame here, with the gallery's
// camera clearing the screen besides the canvas draw).

#include <benchmark/benchmark.h>

#include <string>

#include "platform/assets/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/host/OffscreenContext.h"
#include "platform/render/RenderDevice.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "samples/ui/UiGallery.h"
#include "tests/bench/AllocCounter.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace platform;

RectTransform& AddRect(Scene& scene, SceneObject& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                       Vector2 size, Vector2 position) {
    SceneObject& o = scene.CreateObjectWith<RectTransform>("Element", &parent);
    auto& rt = static_cast<RectTransform&>(o.transform());
    rt.SetLayout(anchorMin, anchorMax, pivot, size, position);
    return rt;
}

void BM_UiCanvasMovedPanel(benchmark::State& state) {
    const bool draw = state.range(0) != 0;
    std::string error;
    if (!draw) {
        RenderDevice::Detach();
    } else if (!OffscreenContext::EnsureAttached(error)) {
        state.SkipWithError(("EGL cannot initialise: " + error).c_str());
        return;
    }
    Engine engine(EngineOptions{1, kDefaultScreenWidth, kDefaultScreenHeight});
    sgtest::RegisterAllTypes();
    Scene& scene = engine.scene();
    SceneObject& root = scene.CreateObjectWith<RectTransform>("Canvas");
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.referenceResolution({405, 878});
    RectTransform* moved = nullptr;
    for (int i = 0; i < 10; ++i) {
        RectTransform& panel =
            AddRect(scene, root, {0, 1}, {1, 1}, {0.5f, 1}, {-20, 70}, {0, -10.0f - 80.0f * i});
        panel.sceneObject().AddComponent<Image>().color(Color(0.1f, 0.1f, 0.2f, 0.9f));
        RectTransform& icon =
            AddRect(scene, panel.sceneObject(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {50, 50}, {10, 0});
        icon.sceneObject().AddComponent<Image>().color(Color(0.9f, 0.7f, 0.2f, 1));
        RectTransform& label =
            AddRect(scene, panel.sceneObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-80, -10}, {35, 0});
        Text& text = label.sceneObject().AddComponent<Text>();
        text.text("Level " + std::to_string(i + 1) + ": shadow gate");
        text.fontSize(20);
        text.alignment(TextAnchor::MiddleLeft);
        if (i == 4)
            moved = &panel;
    }
    for (int i = 0; i < 3; ++i)
        engine.Step(1.0f / 60.0f);  // glyphs rasterized, shader compiled, buffers made
    RenderDevice::Finish();
    const int rebuildsBefore = canvas.rebuildCount();
    const unsigned long long layoutsBefore = RectTransform::layoutCount();
    float x = 0;
    sgbench::AllocScope allocs;
    for (auto _ : state) {
        x = x > 0 ? 0 : 3;
        moved->anchoredPosition({x, moved->anchoredPosition().y});
        engine.Step(1.0f / 60.0f);
        RenderDevice::Finish();
    }
    state.counters["allocs"] = allocs.perIteration(state);
    state.counters["drawCalls"] = canvas.drawCalls();
    state.counters["rebuilds"] = benchmark::Counter(
        static_cast<double>(canvas.rebuildCount() - rebuildsBefore), benchmark::Counter::kAvgIterations);
    state.counters["layouts"] =
        benchmark::Counter(static_cast<double>(RectTransform::layoutCount() - layoutsBefore),
                           benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UiCanvasMovedPanel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_UiGallery(benchmark::State& state) {
    const bool draw = state.range(0) != 0;
    std::string error;
    if (!draw) {
        RenderDevice::Detach();
    } else if (!OffscreenContext::EnsureAttached(error)) {
        state.SkipWithError(("EGL cannot initialise: " + error).c_str());
        return;
    }
    Engine engine(EngineOptions{1, kDefaultScreenWidth, kDefaultScreenHeight});
    sgtest::RegisterAllTypes();
    Scene& scene = engine.scene();
    if (!LoadScene("Scenes/UiGallery", scene)) {
        state.SkipWithError("Scenes/UiGallery does not load");
        return;
    }
    SceneObject* markerObject = scene.Find("Canvas/Marker");
    EventSystem* events = scene.GetModule<EventSystem>();
    if (!markerObject || !events) {
        state.SkipWithError("the gallery has no marker or the scene no event system");
        return;
    }
    auto& marker = static_cast<RectTransform&>(markerObject->transform());
    markerObject->SetActive(true);
    SceneObject* faded = scene.Find("Canvas/Fade/Faded");
    SceneObject* galleryObject = scene.Find("Gallery");
    CanvasGroup* group = faded ? faded->GetComponent<CanvasGroup>().get() : nullptr;
    UiGallery* gallery = galleryObject ? galleryObject->GetComponent<UiGallery>().get() : nullptr;
    if (!group || !gallery) {
        state.SkipWithError("the gallery has no fade group or no UiGallery");
        return;
    }
    // Long enough for the FPS view's figures to settle: a steady rate leaves its text alone.
    for (int i = 0; i < 300; ++i)
        engine.Step(1.0f / 60.0f);
    gallery->StopAllRoutines();
    faded->SetActive(true);
    engine.Step(1.0f / 60.0f);
    RenderDevice::Finish();
    PointerEventData pointer;
    pointer.position = {400, 300};
    std::vector<RaycastResult> hits;
    hits.reserve(16);
    const Canvas* canvas = scene.Find("Canvas")->GetComponent<Canvas>().get();
    const int rebuildsBefore = canvas->rebuildCount();
    std::size_t hitCount = 0;
    float x = 0;
    sgbench::AllocScope allocs;
    for (auto _ : state) {
        x = x > 300 ? 100 : x + 7;
        marker.position({x, 300, 0});
        group->alpha(x / 400);
        hits.clear();
        events->RaycastAll(pointer, hits);
        hitCount = hits.size();
        engine.Step(1.0f / 60.0f);
        RenderDevice::Finish();
    }
    state.counters["allocs"] = allocs.perIteration(state);
    state.counters["hits"] = static_cast<double>(hitCount);
    state.counters["drawCalls"] = canvas->drawCalls();
    state.counters["rebuilds"] = benchmark::Counter(
        static_cast<double>(canvas->rebuildCount() - rebuildsBefore), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UiGallery)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
