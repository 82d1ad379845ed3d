#pragma once
// The two bursts that mark a wall passed: one recoloured by the caller before each play, and a
// colourful one. Both plays return at once; their routines run on the effects themselves, and a
// replay of the colour burst may overlap the one still running.

#include "kit/views/FxView.h"
#include "platform/core/Behaviour.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"

namespace platform {
template <class T>
class TypeBuilder;
}

class PassFxView final : public platform::Behaviour {
public:
    void Setup();
    void PlayColorfulFx();
    void PlayColorFx(platform::Color color);

    static void RegisterFields(platform::TypeBuilder<PassFxView>& t);

private:
    platform::Ref<Corvix::Scripts::Views::FxView> _colorfulFx;
    platform::Ref<Corvix::Scripts::Views::FxView> _colorFx;
};
