// libFuzzer target: arbitrary bytes as a resource file, read by every loader the host uses.
//
// Each input is written to <root>/Fuzz/Input.json inside a private copy of the shipped resource
// folder (so that its references to shipped assets and templates resolve), then loaded as a
// scene, as a template that is instantiated, and as a data asset; what loaded runs a few frames
// without a GL context. Log output is silenced: refusals are the expected outcome.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "app/GameTypes.h"
#include "platform/assets/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace fs = std::filesystem;

namespace {

std::string& Root() {
    static std::string root;
    return root;
}

void RemoveRoot() {
    std::error_code ec;
    fs::remove_all(Root(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetSink([](platform::LogLevel, std::string_view) {});
    fs::path root = fs::temp_directory_path() / ("sg-fuzz-root-" + std::to_string(getpid()));
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::copy(SG_DEFAULT_RESOURCES, root, fs::copy_options::recursive, ec);
    if (!ec)
        fs::create_directories(root / "Fuzz", ec);
    if (ec) {
        std::fprintf(stderr, "[Fuzz] resource copy into '%s' failed: %s\n", root.c_str(),
                     ec.message().c_str());
        std::exit(1);
    }
    Root() = root.string();
    std::atexit(RemoveRoot);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = Root() + "/Fuzz/Input.json";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // A fresh engine per input: it empties the resource cache, so the file is read again.
    platform::Engine engine(
        platform::EngineOptions{1, platform::kDefaultScreenWidth, platform::kDefaultScreenHeight});
    platform::Resources::SetRoot(Root());
    RegisterAllGameTypes();

    bool ran = platform::LoadScene("Fuzz/Input", engine.scene());
    if (platform::Ref<platform::SceneObject> root = platform::Resources::LoadTemplate("Fuzz/Input")) {
        platform::Instantiate(*root);
        ran = true;
    }
    if (platform::Resources::LoadAsset("Fuzz/Input", typeid(platform::Object)))
        ran = true;
    if (ran)
        engine.RunFrames(3, 1.0f / 60.0f);
    return 0;
}
