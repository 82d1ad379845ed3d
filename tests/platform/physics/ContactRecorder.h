#pragma once
// Test behaviour that writes every contact message it receives as one line:
// "<step> <Message> <other object>", with <step> read from a shared counter.

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace sgtest {

class ContactRecorder : public platform::Behaviour {
public:
    const int* step = nullptr;
    std::vector<std::string> lines;
    // When set, lines go here instead (outlives the recorder's object).
    std::vector<std::string>* out = nullptr;
    std::vector<platform::Collision> collisions;  // enter and stay records, in order

    void OnCollisionEnter(const platform::Collision& c) override { Add("CollisionEnter", c); }
    void OnCollisionStay(const platform::Collision& c) override { Add("CollisionStay", c); }
    void OnCollisionExit(const platform::Collision& c) override { Add("CollisionExit", c); }
    void OnTriggerEnter(platform::Collider& other) override { Add("TriggerEnter", other); }
    void OnTriggerStay(platform::Collider& other) override { Add("TriggerStay", other); }
    void OnTriggerExit(platform::Collider& other) override { Add("TriggerExit", other); }

private:
    std::vector<std::string>& Sink() { return out ? *out : lines; }
    std::string Prefix() const { return std::to_string(step ? *step : 0) + " "; }
    void Add(const char* what, const platform::Collision& c) {
        Sink().push_back(Prefix() + what + " " + (c.sceneObject ? c.sceneObject->name() : std::string("?")));
        collisions.push_back(c);
    }
    void Add(const char* what, platform::Collider& other) {
        Sink().push_back(Prefix() + what + " " + other.sceneObject().name());
    }
};

}  // namespace sgtest
