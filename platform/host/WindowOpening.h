#pragma once
// Opens the window's GL context while start-up goes on with the work that needs no GL (making
// the engine, registering the types, loading the scene). Where threads exist the opening runs on
// a start-up thread from the constructor and Take joins it; without threads (the web build) it
// runs inside Take, and start-up is the plain sequence again.
//
// Opening a window may switch the process's locale for a moment (SDL does, to open the X input
// method); while the opening overlaps, the thread that made the WindowOpening reads numbers and
// text in its own copy of the locale it had, so a parse or a format on it cannot see the switch.

#include <locale.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/render/GraphicsContext.h"

namespace platform {

class WindowOpening {
public:
    // What the opener reports: the context, or null with `error` set. `displayAnswered` false
    // means no display server could be reached at all (a quiet headless run, not an error).
    struct Result {
        std::unique_ptr<GraphicsContext> context;
        std::string error;
        bool displayAnswered = true;
        double seconds = 0;  // the opener's own time, whether or not it overlapped other work
    };
    using Opener = std::function<Result()>;

    // `overlapped` false: the opener runs in Take, on the caller's thread.
    WindowOpening(Opener opener, bool overlapped);
    // Joins an opening nobody took (its context is closed with it). Destroy on the thread that
    // made it.
    ~WindowOpening();
    WindowOpening(const WindowOpening&) = delete;
    WindowOpening& operator=(const WindowOpening&) = delete;

    // Waits for the opening and hands its result over; once only (later calls: an empty result
    // whose error says so). Call on the thread that made the WindowOpening.
    Result Take();

    // True where the host may use a start-up thread.
    static bool threadsAvailable();

private:
    void Run();
    void Join();

    Opener _opener;
    Result _result;
    std::thread _thread;
    bool _taken = false;
    locale_t _pinnedLocale = nullptr;  // the caller's copy while the opening overlaps
    locale_t _callerLocale = nullptr;  // what the caller used before
};

}  // namespace platform
