#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/EventLog.h"
#include "platform/core/ModuleCatalog.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/InputModule.h"
#include "platform/ui/BaseRaycaster.h"
#include "platform/ui/EventHandlers.h"

// Events are handled one by one, not folded into one state per pointer per frame: a tap whose
// press and release arrive in the same frame still presses, releases and clicks, and every drag
// movement reaches the handlers with its own delta. The press goes to one element for the whole
// gesture (found when it begins), as phones do; re-finding it on every event was rejected since a
// finger that slides off a button would then release a different element than it pressed.

namespace platform {
namespace {

const bool kRegistered = ModuleCatalog::Register<EventSystem>("EventSystem", ModuleOrder::Input + 10);

template <class H>
bool Takes(const SceneObject& object) {
    for (auto& c : object.components())
        if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled())
            return true;
    return false;
}

// The element that takes role H: `start` or its nearest ancestor with an enabled H.
template <class H>
SceneObject* FindHandler(SceneObject* start) {
    for (SceneObject* o = start; o; o = o->parentObject())
        if (Takes<H>(*o))
            return o;
    return nullptr;
}

void Report(const char* role, const SceneObject& target, const PointerEventData& data) {
    if (!EventLog::IsOpen())
        return;
    EventLog::Write("pointer", {{"role", role},
                                {"target", target.name()},
                                {"id", data.pointerId},
                                {"x", data.position.x},
                                {"y", data.position.y}});
}

// Calls `call` on every enabled H of `object`; false when there is none.
template <class H, class F>
bool Execute(SceneObject* object, const char* role, PointerEventData& data, F call) {
    if (!object)
        return false;
    bool any = false;
    // Indexed with the size read each time: a handler may add components to its object.
    for (std::size_t i = 0; i < object->components().size(); ++i) {
        Component* c = object->components()[i].get();
        auto* h = dynamic_cast<H*>(c);
        if (!h || !c->isActiveAndEnabled())
            continue;
        if (!any)
            Report(role, *object, data);
        any = true;
        call(*h);
    }
    return any;
}

}  // namespace

EventSystem::EventSystem(Scene& scene) : _scene(scene) {
    (void)kRegistered;
    _raycasters.reserve(8);
    _pointers.reserve(10);
    _hits.reserve(32);
}

EventSystem* EventSystem::Current() {
    return Engine::CurrentModule<EventSystem>();
}

void EventSystem::AddRaycaster(BaseRaycaster& raycaster) {
    for (auto& r : _raycasters)
        if (r.get() == &raycaster)
            return;
    _raycasters.emplace_back(&raycaster);
}

void EventSystem::RemoveRaycaster(BaseRaycaster& raycaster) {
    _raycasters.erase(
        std::remove_if(_raycasters.begin(), _raycasters.end(),
                       [&raycaster](const Ref<BaseRaycaster>& r) { return !r || r.get() == &raycaster; }),
        _raycasters.end());
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    results.clear();
    for (std::size_t i = 0; i < _raycasters.size(); ++i) {
        BaseRaycaster* r = _raycasters[i].get();
        if (r && r->isActiveAndEnabled())
            r->Raycast(eventData, results);
    }
    // Insertion sort: stable, and no buffer a frame as std::stable_sort would take.
    auto inFront = [](const RaycastResult& a, const RaycastResult& b) {
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder > b.sortingOrder : a.depth > b.depth;
    };
    for (std::size_t i = 1; i < results.size(); ++i)
        for (std::size_t j = i; j > 0 && inFront(results[j], results[j - 1]); --j)
            std::swap(results[j], results[j - 1]);
}

const PointerEventData* EventSystem::FindPointer(int pointerId) const {
    for (const Pointer& p : _pointers)
        if (p.down && p.data.pointerId == pointerId)
            return &p.data;
    return nullptr;
}

EventSystem::Pointer* EventSystem::Find(int pointerId) {
    for (Pointer& p : _pointers)
        if (p.down && p.data.pointerId == pointerId)
            return &p;
    return nullptr;
}

void EventSystem::ProcessInput() {
    const int frame = Time::frameCount();
    if (InputModule* input = _scene.GetModule<InputModule>())
        for (const PointerEvent& e : input->frameEvents())
            Process(e);
    for (Pointer& p : _pointers)
        if (p.down && p.lastFrame != frame)
            Hit(p);
}

void EventSystem::Hit(Pointer& pointer) {
    pointer.lastFrame = Time::frameCount();
    RaycastAll(pointer.data, _hits);
    pointer.data.pointerCurrentRaycast = _hits.empty() ? RaycastResult{} : _hits.front();
}

void EventSystem::Process(const PointerEvent& event) {
    Pointer* pointer = Find(event.pointerId);
    if (event.phase == PointerPhase::Down) {
        if (pointer) {
            // A second press without a release (a lost event): the old gesture ends where it is.
            PointerEvent up{PointerPhase::Up, event.pointerId, pointer->data.position};
            Process(up);
        }
        pointer = nullptr;
        for (Pointer& p : _pointers)
            if (!p.down)
                pointer = &p;
        if (!pointer) {
            _pointers.emplace_back();
            pointer = &_pointers.back();
        }
        PointerEventData& d = pointer->data;
        d = PointerEventData{};
        d.pointerId = event.pointerId;
        d.position = event.position;
        d.pressPosition = event.position;
        // The raycast sees the pointer as it was before the press: not yet eligible for a click.
        Hit(*pointer);
        pointer->down = true;
        d.eligibleForClick = true;
        d.pointerPressRaycast = d.pointerCurrentRaycast;
        SceneObject* over = d.pointerCurrentRaycast.gameObject.get();
        SceneObject* pressed = FindHandler<IPointerDownHandler>(over);
        if (pressed)
            Execute<IPointerDownHandler>(pressed, "down", d,
                                         [&d](IPointerDownHandler& h) { h.OnPointerDown(d); });
        else
            pressed = FindHandler<IPointerClickHandler>(over);
        d.pointerPress = Ref<SceneObject>(pressed);
        d.pointerDrag = Ref<SceneObject>(FindHandler<IDragHandler>(over));
        return;
    }
    if (!pointer)
        return;  // a hovering mouse: nothing in the UI listens to it
    PointerEventData& d = pointer->data;
    d.delta = event.position - d.position;
    d.position = event.position;
    Hit(*pointer);
    Drag(d);
    if (event.phase != PointerPhase::Up)
        return;
    SceneObject* pressed = d.pointerPress.get();
    Execute<IPointerUpHandler>(pressed, "up", d, [&d](IPointerUpHandler& h) { h.OnPointerUp(d); });
    SceneObject* clickTarget = FindHandler<IPointerClickHandler>(d.pointerCurrentRaycast.gameObject.get());
    if (pressed && d.eligibleForClick && clickTarget == pressed)
        Execute<IPointerClickHandler>(pressed, "click", d,
                                      [&d](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (d.dragging)
        Execute<IEndDragHandler>(d.pointerDrag.get(), "endDrag", d,
                                 [&d](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.eligibleForClick = false;
    d.dragging = false;
    d.pointerPress = nullptr;
    d.pointerDrag = nullptr;
    // Found again: a handler above may have pressed another pointer and grown the list.
    if (Pointer* p = Find(event.pointerId))
        p->down = false;
}

void EventSystem::Drag(PointerEventData& d) {
    SceneObject* dragged = d.pointerDrag.get();
    if (!dragged || !d.IsPointerMoving())
        return;
    if (!d.dragging) {
        const Vector2 fromPress = d.position - d.pressPosition;
        const float threshold = _dragThresholdPixels;
        if (d.useDragThreshold &&
            fromPress.x * fromPress.x + fromPress.y * fromPress.y < threshold * threshold)
            return;
        d.dragging = true;
        Execute<IBeginDragHandler>(dragged, "beginDrag", d, [&d](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    }
    if (d.pointerPress && d.pointerPress.get() != dragged) {
        Execute<IPointerUpHandler>(d.pointerPress.get(), "up", d,
                                   [&d](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
    }
    if (d.pointerDrag)
        Execute<IDragHandler>(d.pointerDrag.get(), "drag", d, [&d](IDragHandler& h) { h.OnDrag(d); });
}

}  // namespace platform
