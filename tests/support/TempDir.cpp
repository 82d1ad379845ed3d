/*
 * Builds a folder path from the stem, the running test and the process id, without creating the
 * folder.
 */
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace sgtest {

std::filesystem::path TestTempDir(const std::string& stem) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = stem;
    // Outside a running test there is no info, and the name is just stem and process id.
    if (info) {
        name += std::string("-") + info->test_suite_name() + "-" + info->name();
    }
    name += "-" + std::to_string(static_cast<long>(::getpid()));
    for (char& c : name)
        if (c == '/')
            c = '_';  // parameterised tests carry a slash in their names
    return std::filesystem::temp_directory_path() / name;
}

}  // namespace sgtest
