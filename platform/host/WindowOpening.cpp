#include "platform/host/WindowOpening.h"

#include <chrono>
#include <exception>

// The thread lives only for the opening, never in the game loop. Rejected: making the engine and
// loading the scene on the thread instead, so that SDL stays on the main thread: the engine's
// routine pools and every later frame would then start on another thread than the one that made
// them, and the scene's log lines would race the window's.

namespace platform {

WindowOpening::WindowOpening(Opener opener, bool overlapped) : _opener(std::move(opener)) {
    if (!overlapped || !threadsAvailable())
        return;
    _pinnedLocale = duplocale(LC_GLOBAL_LOCALE);
    if (_pinnedLocale)
        _callerLocale = uselocale(_pinnedLocale);
    try {
        _thread = std::thread([this] { Run(); });
    } catch (const std::exception&) {
        Join();  // no thread to be had (a process limit): Take opens the window itself
    }
}

WindowOpening::~WindowOpening() {
    Join();
}

void WindowOpening::Join() {
    if (_thread.joinable())
        _thread.join();
    if (_pinnedLocale) {
        uselocale(_callerLocale);
        freelocale(_pinnedLocale);
        _pinnedLocale = nullptr;
    }
}

bool WindowOpening::threadsAvailable() {
#if defined(__EMSCRIPTEN__)
    return false;
#else
    return true;
#endif
}

void WindowOpening::Run() {
    const auto start = std::chrono::steady_clock::now();
    try {
        if (_opener)
            _result = _opener();
    } catch (const std::exception& e) {
        _result = Result{};
        _result.error = std::string("the window could not be opened: ") + e.what();
    } catch (...) {
        _result = Result{};
        _result.error = "the window could not be opened: unknown failure";
    }
    _result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

WindowOpening::Result WindowOpening::Take() {
    if (_taken) {
        Result none;
        none.error = "the window was taken already";
        return none;
    }
    _taken = true;
    if (_thread.joinable())
        Join();
    else
        Run();
    return std::move(_result);
}

}  // namespace platform
