// SDL2 loaded at run time: the system's library opens with every function the engine calls and
// they work; a file that is missing, is not a library, or lacks one of the functions is refused
// with an error naming the file and what failed.

#include "platform/host/SdlLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::SdlFunctions;
using platform::SdlLibrary;

TEST(SdlLibrary, SystemLibraryOpensAndItsFunctionsWork) {
    SdlFunctions sdl;
    std::string error;
    ASSERT_TRUE(SdlLibrary::Open("libSDL2-2.0.so.0", sdl, error)) << error;
    EXPECT_TRUE(error.empty());
    // Calls that need no display: nothing is started yet, and the clock runs.
    EXPECT_EQ(sdl.WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_GT(sdl.GetPerformanceFrequency(), 0u);
    const Uint64 first = sdl.GetPerformanceCounter();
    sdl.Delay(2);
    EXPECT_GT(sdl.GetPerformanceCounter(), first);
}

TEST(SdlLibrary, UnusableFilesAreRefusedWithTheirNameAndWhy) {
    if (SdlLibrary::linked())
        GTEST_SKIP() << "SDL2 is linked into this build";
    struct Case {
        const char* name;
        std::string file;
        std::string expected;
    };
    const std::string notALibrary = std::string(SG_TEST_FIXTURES) + "/sdl/SdlWithoutSwap.cpp";
    const Case cases[] = {
        {"missing file", "/nonexistent/libSDL2-2.0.so.0",
         "SDL2 library '/nonexistent/libSDL2-2.0.so.0' could not be loaded: "},
        {"not a library", notALibrary, "SDL2 library '" + notALibrary + "' could not be loaded: "},
        {"lacks a function", SG_TEST_SDL_WITHOUT_SWAP,
         std::string("SDL2 library '") + SG_TEST_SDL_WITHOUT_SWAP + "' has no function SDL_GL_SwapWindow"},
    };
    for (const Case& c : cases) {
        SdlFunctions sdl;
        std::string error;
        EXPECT_FALSE(SdlLibrary::Open(c.file, sdl, error)) << c.name;
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.name << ": " << error;
        // Nothing half-filled is handed out.
        EXPECT_EQ(sdl.WasInit, nullptr) << c.name;
    }
}

TEST(SdlLibrary, EnvironmentNamesTheFileToLoad) {
    const char* before = std::getenv("SG_SDL_LIBRARY");
    const std::string saved = before ? before : "";
    unsetenv("SG_SDL_LIBRARY");
    EXPECT_EQ(SdlLibrary::FileName(), "libSDL2-2.0.so.0");
    setenv("SG_SDL_LIBRARY", "/opt/sdl/libSDL2.so", 1);
    EXPECT_EQ(SdlLibrary::FileName(), "/opt/sdl/libSDL2.so");
    if (before)
        setenv("SG_SDL_LIBRARY", saved.c_str(), 1);
    else
        unsetenv("SG_SDL_LIBRARY");
}

}  // namespace
