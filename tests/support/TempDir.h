#pragma once
// A scratch folder name under the system's temporary folder, unique to this test and this
// process, so test binaries of several builds running at once never share one.

#include <filesystem>
#include <string>

namespace sgtest {

// temp/<stem>-<suite>-<test>-<pid>; the caller creates and removes it.
std::filesystem::path TestTempDir(const std::string& stem);

}  // namespace sgtest
