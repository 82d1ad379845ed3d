#include "platform/host/SdlLibrary.h"

#include <cstdlib>
#include <mutex>

#include "platform/core/Assert.h"

#if !SG_SDL_LINKED
#include <dlfcn.h>
#endif

// Rejected: RTLD_GLOBAL from the start (what a wrapper's lookup of the next definition needs):
// the driver's relocations would walk SDL's fifty libraries again. Also rejected: looking every
// function up through the global scope, which finds a wrapper whose own lookup of SDL then
// fails, because SDL is not in the global scope until HonourWrappers puts it there.

namespace platform {
namespace {

constexpr const char* kDefaultFile = "libSDL2-2.0.so.0";

struct ProcessSdl {
    std::mutex mutex;
    bool tried = false;
    bool loaded = false;
    std::string file;
    std::string error;
    SdlFunctions table;
};

ProcessSdl& Process() {
    static auto* sdl = new ProcessSdl();  // never destroyed: SDL may be called from exit paths
    return *sdl;
}

}  // namespace

bool SdlLibrary::linked() {
    return SG_SDL_LINKED != 0;
}

std::string SdlLibrary::FileName() {
    const char* given = std::getenv("SG_SDL_LIBRARY");
    return given && *given ? std::string(given) : std::string(kDefaultFile);
}

#if SG_SDL_LINKED

bool SdlLibrary::Open(const std::string& file, SdlFunctions& out, std::string& error) {
    (void)file;
    (void)error;
#define SG_SDL_LINK(name) out.name = &::SDL_##name;
    SG_SDL_FUNCTIONS(SG_SDL_LINK)
#undef SG_SDL_LINK
    return true;
}

void SdlLibrary::HonourWrappers() {}  // the linker already let any wrapper in

#else

bool SdlLibrary::Open(const std::string& file, SdlFunctions& out, std::string& error) {
    dlerror();
    // Lazy, as the dynamic loader binds a linked library's functions: binding every function of
    // SDL's libraries up front cost some 5 ms of the window's opening.
    void* handle = dlopen(file.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = "SDL2 library '" + file + "' could not be loaded: " + (why ? why : "unknown failure");
        return false;
    }
    SdlFunctions found;
    const char* missing = nullptr;
#define SG_SDL_RESOLVE(name)                                                              \
    if (!missing) {                                                                       \
        found.name = reinterpret_cast<decltype(found.name)>(dlsym(handle, "SDL_" #name)); \
        if (!found.name)                                                                  \
            missing = "SDL_" #name;                                                       \
    }
    SG_SDL_FUNCTIONS(SG_SDL_RESOLVE)
#undef SG_SDL_RESOLVE
    if (missing) {
        error = "SDL2 library '" + file + "' has no function " + missing;
        dlclose(handle);
        return false;
    }
    out = found;
    return true;
}

void SdlLibrary::HonourWrappers() {
    ProcessSdl& sdl = Process();
    std::lock_guard<std::mutex> lock(sdl.mutex);
    if (!sdl.loaded)
        return;
    // SDL itself is not in the global scope yet, so whatever the global scope defines of it is
    // someone else's.
    bool wrapped = false;
#define SG_SDL_FIND_WRAPPER(name) wrapped = wrapped || dlsym(RTLD_DEFAULT, "SDL_" #name) != nullptr;
    SG_SDL_FUNCTIONS(SG_SDL_FIND_WRAPPER)
#undef SG_SDL_FIND_WRAPPER
    if (!wrapped)
        return;
    // Should this fail, the table stays as it is: the wrappers are not called, SDL still works.
    if (!dlopen(sdl.file.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_GLOBAL))
        return;
#define SG_SDL_REBIND(name)                          \
    if (void* p = dlsym(RTLD_DEFAULT, "SDL_" #name)) \
        sdl.table.name = reinterpret_cast<decltype(sdl.table.name)>(p);
    // The global scope lists preloaded libraries before SDL: the wrapper where there is one.
    SG_SDL_FUNCTIONS(SG_SDL_REBIND)
#undef SG_SDL_REBIND
}

#endif

const SdlFunctions* SdlLibrary::Load(std::string& error) {
    ProcessSdl& sdl = Process();
    std::lock_guard<std::mutex> lock(sdl.mutex);
    if (!sdl.tried) {
        sdl.tried = true;
        sdl.file = FileName();
        sdl.loaded = Open(sdl.file, sdl.table, sdl.error);
    }
    if (!sdl.loaded) {
        error = sdl.error;
        return nullptr;
    }
    return &sdl.table;
}

const SdlFunctions& SdlLibrary::Get() {
    SG_ASSERT(Process().loaded, "SDL is called before it was loaded");
    return Process().table;
}

}  // namespace platform
