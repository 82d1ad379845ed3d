#pragma once
// What a routine may yield besides nothing, another routine and a routine handle.

#include <functional>
#include <utility>

namespace platform {

// Resumes at the first routine phase at which `seconds` of scaled time have passed.
struct WaitForSeconds {
    float seconds = 0;
};

// A condition asked once when yielded and then once per frame until it stops waiting.
class WaitCondition {
public:
    virtual ~WaitCondition() = default;
    virtual bool keepWaiting() = 0;
};

class WaitUntil final : public WaitCondition {
public:
    explicit WaitUntil(std::function<bool()> predicate) : _predicate(std::move(predicate)) {}
    bool keepWaiting() override { return _predicate && !_predicate(); }

private:
    std::function<bool()> _predicate;
};

class WaitWhile final : public WaitCondition {
public:
    explicit WaitWhile(std::function<bool()> predicate) : _predicate(std::move(predicate)) {}
    bool keepWaiting() override { return _predicate && _predicate(); }

private:
    std::function<bool()> _predicate;
};

}  // namespace platform
