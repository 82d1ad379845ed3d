#pragma once
// Watches every pointer press as a UI raycaster and turns it into a digit by the third of the
// screen it falls in: a 3 x 3 keypad whose bottom row is 1 2 3, middle row 4 5 6 and top row
// 7 8 9. The last taps form a sliding window as long as the password; onMatch fires whenever
// the window equals it. It never reports a hit, so it takes no input from other UI.
//
// The password is a setting of the scene or template (field `password`); there is no default.

#include <functional>
#include <string>

#include "platform/core/Ref.h"
#include "platform/render/Camera.h"
#include "platform/ui/BaseRaycaster.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace Debug {

class HiddenCommand final : public platform::BaseRaycaster {
public:
    void onMatch(std::function<void()> callback) { _onMatch = std::move(callback); }
    platform::Camera* eventCamera() const override { return myCamera.get(); }

    // The most recent taps, oldest first, padded with spaces before there are enough of them.
    const std::string& word() const { return _word; }

    void Awake() override;
    void Raycast(const platform::PointerEventData& eventData,
                 std::vector<platform::RaycastResult>& resultAppendList) override;

    static void RegisterFields(platform::TypeBuilder<HiddenCommand>& t);

private:
    // The keypad digit under `position` (screen pixels), or 0 off the screen.
    static char DigitAt(platform::Vector2 position);

    platform::Ref<platform::Camera> myCamera;
    std::string password;
    std::string _word;
    bool down = false;
    std::function<void()> _onMatch;
};

}  // namespace Debug
