#pragma once
// The window's mouse and touch screen as a pointer source. The left mouse button is pointer 0;
// each finger gets the lowest free id from 1 up while it touches. Mouse events that SDL makes up
// from touches (and touches made up from the mouse) are dropped, so a tap counts once. When the
// window loses focus, pointers still down are released where they are.
//
// Listens to the window host's SDL events from construction to destruction; one at a time.

#include <memory>
#include <vector>

#include "platform/input/PointerSource.h"

namespace platform {

class SdlPointerSource final : public PointerSource {
public:
    SdlPointerSource();
    ~SdlPointerSource() override;
    SdlPointerSource(const SdlPointerSource&) = delete;
    SdlPointerSource& operator=(const SdlPointerSource&) = delete;

    void Poll(int frame, std::vector<PointerEvent>& out) override;

private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace platform
