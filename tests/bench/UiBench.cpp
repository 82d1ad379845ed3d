// A phone-sized canvas of 30 elements (ten panels, each with an icon and a label) laid out for
// 405 x 878 on the 810 x 1755 screen. Each frame moves one panel, so the canvas lays out that
// panel, rebuilds its batches and (with a context) uploads and draws them.
//   /0: no GL context: layout and batching alone; a warm frame allocates nothing.
//   /1: the offscreen context: the same plus the upload and the one draw call. Its allocs are
//       Mesa's software rasterizer (swrast_dri.so) at work: it allocates on every frame that
//       draws, even with nothing changed.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/host/OffscreenContext.h"
#include "platform/render/RenderDevice.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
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

}  // namespace
