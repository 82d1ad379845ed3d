/*
 * Runs the file reader against real files in a fresh temporary folder, checking that bytes come
 * back exactly and that a failed read gives its reason and leaves the caller's text alone.
 */
#include "platform/assets/ReadFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

class ReadFileTest : public ::testing::Test {
protected:
    ReadFileTest() {
        _dir = sgtest::TestTempDir("sg-readfile");
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    ~ReadFileTest() override { fs::remove_all(_dir); }
    // Binary mode keeps line endings as given, and the temporary stream closes at the end of the
    // statement, so the file is complete before its path is returned.
    std::string Put(const std::string& name, const std::string& bytes) {
        std::ofstream(_dir / name, std::ios::binary) << bytes;
        return (_dir / name).string();
    }
    fs::path _dir;
};

}  // namespace

TEST_F(ReadFileTest, ReadsEveryByteUnchanged) {
    // The explicit length carries the string past the embedded zero: 20 written characters plus
    // the literal's own closing zero make 21.
    const std::string bytes("line one\r\nline\0two\n\xff", 21);
    std::string text = "stale", error;
    ASSERT_TRUE(platform::ReadFile(Put("Bytes.bin", bytes), text, error)) << error;
    EXPECT_EQ(text, bytes);
    EXPECT_EQ(text.size(), 21u);

    // text still holds the 21 bytes from above, so reading an empty file must clear it as well as
    // succeed.
    ASSERT_TRUE(platform::ReadFile(Put("Empty.txt", ""), text, error)) << error;
    EXPECT_EQ(text, "");
}

// A folder used to read as empty text, which the JSON reader then called malformed.
TEST_F(ReadFileTest, TellsAMissingFileFromAFolder) {
    fs::create_directories(_dir / "Folder.json");
    struct Row {
        std::string path;
        std::string reason;
    };
    for (const Row& row : {Row{(_dir / "Missing.json").string(), "not found"},
                           Row{(_dir / "Folder.json").string(), "is a folder, not a file"},
                           Row{(_dir / "Missing" / "Deeper.json").string(), "not found"}}) {
        std::string text = "untouched", error;
        EXPECT_FALSE(platform::ReadFile(row.path, text, error)) << row.path;
        EXPECT_EQ(error, row.reason) << row.path;
        EXPECT_EQ(text, "untouched") << row.path;
    }
}
