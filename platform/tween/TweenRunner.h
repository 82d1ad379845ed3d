#pragma once
// Keeps the live tweens of the current engine and advances them once per frame. It hooks
// itself into the engine's routine phase on the first tween of each engine; a new or ending
// engine drops (kills) every tween of the old one.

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
