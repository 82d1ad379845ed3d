#pragma once
// The pointer side of the input phase. At the start of the phase it collects the frame's events
// from every source, in source order, and keeps a table of the pointers that are down; the UI's
// event system (which runs next in the same phase) takes the frame's events from here.
//
// The primary pointer is the one that went down while no other was down (the mouse, or the
// first finger of a gesture); its position is what `primaryPosition` reads, and it stays there
// after the pointer is lifted.

#include <memory>
#include <vector>

#include "platform/core/SceneModule.h"
#include "platform/input/PointerEvent.h"
#include "platform/input/PointerSource.h"

namespace platform {

class Scene;

class InputModule final : public SceneModule {
public:
    explicit InputModule(Scene& scene);
    ~InputModule() override;

    // The running engine's module, or null.
    static InputModule* Current();

    void ProcessInput() override;

    // Sources live as long as the module (the engine); they are asked from the next frame on.
    void AddSource(std::unique_ptr<PointerSource> source);

    // This frame's events, oldest first; valid until the next frame's input phase.
    const std::vector<PointerEvent>& frameEvents() const { return _frameEvents; }

    Vector2 primaryPosition() const { return _primaryPosition; }
    // Pointers down at the end of this frame's events.
    int pressedCount() const { return static_cast<int>(_pressed.size()); }
    bool IsPressed(int pointerId) const;

private:
    void Apply(const PointerEvent& event);

    std::vector<std::unique_ptr<PointerSource>> _sources;
    std::vector<PointerEvent> _frameEvents;
    std::vector<int> _pressed;
    int _primaryId = -1;
    Vector2 _primaryPosition;
};

}  // namespace platform
