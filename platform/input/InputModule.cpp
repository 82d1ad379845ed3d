#include "platform/input/InputModule.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/ModuleCatalog.h"
#include "platform/core/Time.h"

// The pointer table is brought to the end of the frame's events before the event system sees
// any of them, so "where the primary pointer is" reads the same for every handler of a frame
// (as a per-frame mouse position does). Advancing it event by event was rejected: a handler of
// the press in a frame that also holds the release would see the press position, one of the
// release the release position, and the same frame would read two ways.

namespace platform {
namespace {
const bool kRegistered = ModuleCatalog::Register<InputModule>("Input", ModuleOrder::Input);
}

const char* PointerPhaseName(PointerPhase phase) {
    switch (phase) {
        case PointerPhase::Down:
            return "down";
        case PointerPhase::Move:
            return "move";
        case PointerPhase::Up:
            return "up";
    }
    return "?";
}

InputModule::InputModule(Scene&) {
    (void)kRegistered;
    _frameEvents.reserve(32);
    _pressed.reserve(10);
}

InputModule::~InputModule() = default;

InputModule* InputModule::Current() {
    return Engine::CurrentModule<InputModule>();
}

void InputModule::AddSource(std::unique_ptr<PointerSource> source) {
    if (source)
        _sources.push_back(std::move(source));
}

bool InputModule::IsPressed(int pointerId) const {
    return std::find(_pressed.begin(), _pressed.end(), pointerId) != _pressed.end();
}

void InputModule::ProcessInput() {
    _frameEvents.clear();
    const int frame = Time::frameCount();
    for (auto& source : _sources)
        source->Poll(frame, _frameEvents);
    for (const PointerEvent& e : _frameEvents)
        Apply(e);
}

void InputModule::Apply(const PointerEvent& event) {
    switch (event.phase) {
        case PointerPhase::Down:
            if (_pressed.empty())
                _primaryId = event.pointerId;
            if (!IsPressed(event.pointerId))
                _pressed.push_back(event.pointerId);
            break;
        case PointerPhase::Up:
            _pressed.erase(std::remove(_pressed.begin(), _pressed.end(), event.pointerId), _pressed.end());
            break;
        case PointerPhase::Move:
            // A hovering mouse (nothing down) still moves the primary pointer.
            if (_pressed.empty())
                _primaryId = event.pointerId;
            break;
    }
    if (event.pointerId == _primaryId)
        _primaryPosition = event.position;
}

}  // namespace platform
