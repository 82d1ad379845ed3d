#pragma once
// The SDL2 functions the window host and the pointer source call, through one table. On desktop
// Linux the library is loaded when the first window opens and kept out of the process's global
// symbol scope: the GL driver that SDL then loads resolves each of its many relocations by
// walking that scope first, and Debian's SDL2 would bring some fifty libraries into it (sound,
// D-Bus, Wayland, crypto). Headless runs never load it. Built with SG_SDL_LINKED (the web build)
// the table holds the linked functions and nothing is loaded.
//
// An internal header of platform/host and platform/input: it shows SDL's own types.

#include <SDL2/SDL.h>

#include <string>

#include "platform/host/SdlFunctionList.h"

namespace platform {

struct SdlFunctions {
#define SG_SDL_FUNCTION_SLOT(name) decltype(&::SDL_##name) name = nullptr;
    SG_SDL_FUNCTIONS(SG_SDL_FUNCTION_SLOT)
#undef SG_SDL_FUNCTION_SLOT
};

class SdlLibrary {
public:
    // The library file Load opens: SG_SDL_LIBRARY when the environment names one (a test's
    // stand-in), else "libSDL2-2.0.so.0".
    static std::string FileName();
    // The process's table, loading the library on the first call (any thread); null with
    // `error` set (naming the file and the missing function) when it cannot be loaded, then and
    // on every later call.
    static const SdlFunctions* Load(std::string& error);
    // The table Load filled; call only after it succeeded (a window exists).
    static const SdlFunctions& Get();
    // Call once the window's GL context exists. When another library in the global scope
    // defines SDL functions (a preloaded wrapper of SDL_GL_SwapWindow, as frame clocks and
    // capture tools are), SDL joins the global scope, where such wrappers look for the function
    // they wrap, and the table calls the wrappers; the driver is loaded by then.
    static void HonourWrappers();

    // Opens `file` as SDL into `out` on its own (the process's table is not touched); false
    // with `error` naming the file and what failed. A library opened with every function stays
    // loaded.
    static bool Open(const std::string& file, SdlFunctions& out, std::string& error);
    // True when SDL is linked into the executable (nothing is loaded at run time).
    static bool linked();
};

}  // namespace platform
