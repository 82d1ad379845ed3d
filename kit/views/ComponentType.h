#pragma once
// A run-time component type that a scene object can be asked for: ComponentType::Of<GateView>().

#include <typeindex>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace Corvix::Scripts::Views {

class ComponentType {
public:
    template <class T>
    static ComponentType Of() {
        return ComponentType(typeid(T), [](const platform::SceneObject& o) -> platform::Component* {
            return o.GetComponent<T>().get();
        });
    }
    // The first component of this type on `object` (C++ inheritance counts), or none.
    platform::Ref<platform::Component> FindOn(const platform::SceneObject& object) const {
        return platform::Ref<platform::Component>(_find(object));
    }
    std::type_index type() const { return _type; }
    bool operator==(const ComponentType& other) const { return _type == other._type; }

private:
    using Finder = platform::Component* (*)(const platform::SceneObject&);
    ComponentType(std::type_index type, Finder find) : _type(type), _find(find) {}
    std::type_index _type;
    Finder _find;
};

}  // namespace Corvix::Scripts::Views
