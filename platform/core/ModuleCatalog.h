#pragma once
// The module types an engine is made with. Each module registers itself once, from a constant
// in its own .cpp (so a module is part of a program exactly when that program uses it):
//
//   const bool kRegistered = ModuleCatalog::Register<PhysicsWorld>("Physics", ModuleOrder::Physics);
//
// The list is frozen when the first engine is made; a registration after that is refused.

#include <memory>
#include <vector>

#include "platform/core/SceneModule.h"

namespace platform {

class Scene;

// Phase order: within every phase of the frame, modules run from the lowest number up.
namespace ModuleOrder {
inline constexpr int Resources = 0;
inline constexpr int Physics = 100;
inline constexpr int Input = 200;
inline constexpr int Routines = 300;
// The engine's delayed invocations fire between the routines and the tweens.
inline constexpr int Invokes = 310;
inline constexpr int Tweens = 320;
inline constexpr int Animation = 400;
inline constexpr int Particles = 450;
inline constexpr int Render = 500;
inline constexpr int Canvas = 600;
}  // namespace ModuleOrder

class ModuleCatalog {
public:
    using Factory = std::unique_ptr<SceneModule> (*)(Scene& scene);
    struct Entry {
        const char* name;
        int order;
        int slot;
        Factory create;
    };

    template <class T>
    static bool Register(const char* name, int order) {
        return Add(name, order, SlotRef<T>(),
                   [](Scene& scene) -> std::unique_ptr<SceneModule> { return std::make_unique<T>(scene); });
    }
    // Index of T's instance in Scene::moduleSlots(), or -1 when T is not registered.
    template <class T>
    static int SlotOf() {
        return SlotRef<T>();
    }
    // Every registered module in phase order. Freezes the catalog.
    static const std::vector<Entry>& Freeze();
    static std::size_t slotCount();

private:
    static bool Add(const char* name, int order, int& slot, Factory create);
    template <class T>
    static int& SlotRef() {
        static int slot = -1;
        return slot;
    }
};

}  // namespace platform
