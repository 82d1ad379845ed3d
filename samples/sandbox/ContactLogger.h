#pragma once
// Sandbox: logs the contact messages its object receives, one line each:
// "[Sandbox] <object> collision enter <other>" (and exit, trigger enter, trigger exit).

#include "platform/core/Behaviour.h"

namespace platform {
template <class T>
class TypeBuilder;
}

class ContactLogger : public platform::Behaviour {
public:
    void OnCollisionEnter(const platform::Collision& collision) override;
    void OnCollisionExit(const platform::Collision& collision) override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    static void RegisterFields(platform::TypeBuilder<ContactLogger>& t);

private:
    bool _logCollisions = true;
    bool _logTriggers = true;
};
