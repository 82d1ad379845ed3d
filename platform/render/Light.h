#pragma once
// A light. The renderer lights with the first enabled directional light of the scene; spot and
// point lights are carried for the shaders that read them through material properties.

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

namespace platform {

template <class T>
class TypeBuilder;

enum class LightType { Directional, Spot, Point };

class Light final : public Component {
public:
    LightType type() const { return _type; }
    void type(LightType t) { _type = t; }
    Color color() const { return _color; }
    void color(Color c) { _color = c; }
    float intensity() const { return _intensity; }
    void intensity(float v) { _intensity = v; }
    // Full cone angle in degrees (spot lights).
    float spotAngle() const { return _spotAngle; }
    void spotAngle(float v) { _spotAngle = v; }
    float range() const { return _range; }
    void range(float v) { _range = v; }

    void OnEnable() override;
    void OnDisable() override;

    static void RegisterFields(TypeBuilder<Light>& t);

private:
    LightType _type = LightType::Directional;
    Color _color = Color::white();
    float _intensity = 1;
    float _spotAngle = 30;
    float _range = 10;
    bool _registered = false;
};

}  // namespace platform
