/*
 * Each predicate tests for a single enumerator, so a value from BeginDrag to PointerUp satisfies
 * exactly one of them, while None, which has no predicate of its own, satisfies none.
 */
#pragma once
// One-line predicates on a ScreenInput record's event type.

#include "kit/views/ui/ScreenInput.h"

namespace Corvix::Scripts::Views::Ui {

class EventTypeExtension {
public:
    using EventType = ScreenInput::EventType;
    static bool IsBeginDrag(EventType t) { return t == EventType::BeginDrag; }
    static bool IsDrag(EventType t) { return t == EventType::Drag; }
    static bool IsEndDrag(EventType t) { return t == EventType::EndDrag; }
    static bool IsPointerClick(EventType t) { return t == EventType::PointerClick; }
    static bool IsPointerDown(EventType t) { return t == EventType::PointerDown; }
    static bool IsPointerUp(EventType t) { return t == EventType::PointerUp; }
};

}  // namespace Corvix::Scripts::Views::Ui
