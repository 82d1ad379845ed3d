#pragma once
// The SDL2 functions the engine calls (SdlLibrary's table), without SDL's headers, so that a
// stand-in library for the tests can be made from the same list. `SDL_` + the entry is the
// library's symbol.

#define SG_SDL_FUNCTIONS(X)    \
    X(WasInit)                 \
    X(InitSubSystem)           \
    X(QuitSubSystem)           \
    X(GetError)                \
    X(GetCurrentVideoDriver)   \
    X(GetDisplayUsableBounds)  \
    X(CreateWindow)            \
    X(DestroyWindow)           \
    X(GetWindowFromID)         \
    X(GetWindowSize)           \
    X(GL_SetAttribute)         \
    X(GL_CreateContext)        \
    X(GL_DeleteContext)        \
    X(GL_MakeCurrent)          \
    X(GL_GetCurrentContext)    \
    X(GL_SetSwapInterval)      \
    X(GL_SwapWindow)           \
    X(GL_GetDrawableSize)      \
    X(PollEvent)               \
    X(GetPerformanceCounter)   \
    X(GetPerformanceFrequency) \
    X(Delay)
