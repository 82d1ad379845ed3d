/*
 * Feeds scripted pointer events to the engine's input module and builds the canvas objects they
 * can hit. The constructor installs the script, the Add functions create raycast targets, and
 * Queue stamps events for a coming frame.
 */
#include "tests/support/PointerTest.h"

#include <memory>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/InputModule.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"

namespace sgtest {

using namespace platform;

PointerTest::PointerTest() {
    auto source = std::make_unique<ScriptedPointerSource>();
    // The module takes ownership, so the raw pointer is saved before the move and is valid only
    // while the module keeps the source.
    script = source.get();
    scene().GetModule<InputModule>()->AddSource(std::move(source));
}

SceneObject& PointerTest::AddCanvas(const std::string& name) {
    SceneObject& o = scene().CreateObjectWith<RectTransform>(name);
    o.AddComponent<Canvas>();
    o.AddComponent<GraphicRaycaster>();
    return o;
}

SceneObject& PointerTest::AddArea(SceneObject& parent, const std::string& name, float x0, float y0, float x1,
                                  float y1) {
    SceneObject& o = scene().CreateObjectWith<RectTransform>(name, &parent);
    auto& rt = dynamic_cast<RectTransform&>(o.transform());
    // Anchors and pivot sit at the parent's lower corner, so x0 = 100 and x1 = 300 give position
    // 100 and width 200.
    rt.SetLayout(Vector2(0, 0), Vector2(0, 0), Vector2(0, 0), Vector2(x1 - x0, y1 - y0), Vector2(x0, y0));
    o.AddComponent<Graphic>().color(Color(1, 1, 1, 0));
    return o;
}

SceneObject& PointerTest::AddFullArea(SceneObject& parent, const std::string& name) {
    SceneObject& o = scene().CreateObjectWith<RectTransform>(name, &parent);
    auto& rt = dynamic_cast<RectTransform&>(o.transform());
    // The anchors span the parent, so a zero size means no difference from it.
    rt.SetLayout(Vector2(0, 0), Vector2(1, 1), Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(0, 0));
    o.AddComponent<Graphic>().color(Color(1, 1, 1, 0));
    return o;
}

void PointerTest::Queue(PointerPhase phase, Vector2 p, int id) {
    // Events queued without a Frame() between them share one frame.
    script->Add(Time::frameCount() + 1, phase, p, id);
}

}  // namespace sgtest
