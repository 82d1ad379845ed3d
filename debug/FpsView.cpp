/*
 * Feeds each frame time into two running values and prints their inverses. Update moves both
 * towards the newest sample, one plain and one raised to spikePower, and the two rate methods turn
 * them back into frames per second.
 */
#include "debug/FpsView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Time.h"

using namespace platform;

namespace Debug {

void FpsView::RegisterFields(TypeBuilder<FpsView>& t) {
    t.Field("text", &FpsView::text)
        .Field("spikePower", &FpsView::spikePower)
        .Field("interpolation", &FpsView::interpolation);
}

void FpsView::Show() {
    if (text)
        text->enabled(true);
}

void FpsView::Hide() {
    if (text)
        text->enabled(false);
}

float FpsView::averageRate() const {
    return 1.0f / _frameTime;
}

float FpsView::spikeRate() const {
    // The root undoes the power. Frames of 10 ms and 20 ms in equal shares average 15 ms (66.7),
    // but their mean with power 8 is about 18.3 ms (54.5).
    return 1.0f / std::pow(_frameTimePowered, 1.0f / spikePower);
}

void FpsView::Update() {
    const float dt = Time::unscaledDeltaTime();
    // A factor above 1 would overshoot the sample, and one below 0 would move away from it.
    const float k = std::clamp(interpolation, 0.0f, 1.0f);
    _frameTime += (dt - _frameTime) * k;
    _frameTimePowered += (std::pow(dt, spikePower) - _frameTimePowered) * k;
    if (!text || !text->enabled())
        return;
    // Unchanged figures leave the text alone, so a steady frame rate costs no relayout.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "AVG: %.1f\nSPK: %.1f", static_cast<double>(averageRate()),
                  static_cast<double>(spikeRate()));
    if (text->text() != buffer)
        text->text(buffer);
}

}  // namespace Debug
