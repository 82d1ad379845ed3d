#pragma once
// Keeps the live tweens of the current engine (a module of its scene) and advances them once
// per frame in the routine phase, after the routines; an ending engine kills its tweens.

#include <cstddef>
#include <memory>

namespace platform {

class Tween;

class TweenRunner {
public:
    TweenRunner() = delete;

    // Takes a new tween into the running set; logs and kills it when no engine is running.
    static void Add(const std::shared_ptr<Tween>& tween);
    static void KillAll(bool complete = false);
    static std::size_t activeCount();
};

}  // namespace platform
