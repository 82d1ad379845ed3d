#pragma once
// Shows two frame rates on a UI text every frame: a smoothed average and a spike rate, the
// inverse of a power mean of the frame times that long frames dominate. The text's enabled
// flag is the shown state; the smoothing goes on while hidden so the numbers are current.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace Debug {

class FpsView final : public platform::Behaviour {
public:
    void Show();
    void Hide();

    void Update() override;

    // The smoothed rates, as the text shows them (frames per second).
    float averageRate() const;
    float spikeRate() const;

    static void RegisterFields(platform::TypeBuilder<FpsView>& t);

private:
    platform::Ref<platform::Text> text;
    float spikePower = 8;
    float interpolation = 0.05f;
    float _frameTime = 0;
    float _frameTimePowered = 0;
};

}  // namespace Debug
