#pragma once
// A resource store rooted in a fresh temporary folder, for tests that write the files they load.
// Every type of every layer is registered (EngineTest does it).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/assets/Resources.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

namespace sgtest {

class StoreTest : public EngineTest {
protected:
    StoreTest() {
        root = TestTempDir("sg-store");
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        platform::Resources::SetRoot(root.string());
    }
    ~StoreTest() override {
        platform::Resources::UnloadAll();
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((root / rel).parent_path());
        std::ofstream(root / rel, std::ios::binary) << text;
    }
    void MakeFolder(const std::string& rel) { std::filesystem::create_directories(root / rel); }
    // Copies a file of the shipped resource folder into the test store (shaders, textures).
    void CopyShipped(const std::string& rel) {
        std::filesystem::create_directories((root / rel).parent_path());
        std::filesystem::copy_file(std::filesystem::path(SG_DEFAULT_RESOURCES) / rel, root / rel);
    }

    std::filesystem::path root;
};

}  // namespace sgtest
