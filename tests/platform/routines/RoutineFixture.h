#pragma once
// Small fixtures for the routine tests: a host behaviour that records "what@frame" events,
// an RAII probe that counts its destruction (a local of a coroutine frame that must die when
// the routine is stopped), and a test base with one active host in a live scene.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/routines/Routine.h"
#include "tests/support/EngineTest.h"

namespace sgtest {

class Recorder : public platform::Behaviour {
public:
    void Mark(const std::string& what) {
        events.push_back(what + "@" + std::to_string(platform::Time::frameCount()));
    }
    void Update() override {
        if (onUpdate)
            onUpdate();
    }
    void LateUpdate() override {
        if (onLateUpdate)
            onLateUpdate();
    }

    std::vector<std::string> events;
    std::function<void()> onUpdate;
    std::function<void()> onLateUpdate;
};

// Counts how many times a probe went out of scope.
struct Probe {
    explicit Probe(int& counter) : _counter(&counter) {}
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;
    ~Probe() { ++*_counter; }

private:
    int* _counter;
};

// A fresh engine with one host, for tables whose rows each count frames from 0.
struct Stage {
    Stage() : object(platform::SceneObject::Create("Host")), host(&object->AddComponent<Recorder>()) {}
    void Frames(int n, float frameSeconds = 1.0f / 60.0f) { engine.RunFrames(n, frameSeconds); }

    platform::Engine engine;
    platform::Ref<platform::SceneObject> object;
    Recorder* host;
};

class RoutineTest : public EngineTest {
protected:
    RoutineTest() {
        hostObject = platform::SceneObject::Create("Host");
        host = &hostObject->AddComponent<Recorder>();
    }

    using Events = std::vector<std::string>;

public:  // the tables of test cases act on the host through a RoutineTest&
    platform::Ref<platform::SceneObject> hostObject;
    Recorder* host = nullptr;
};

}  // namespace sgtest
