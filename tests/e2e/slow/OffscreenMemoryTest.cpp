// Offscreen runs keep their memory flat: the driver must not queue frame after frame. Without a
// bound the sandbox grew by about 120 KB a frame (some 200 MB between these two runs).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/support/ProcessRun.h"

namespace {

long PeakKilobytesAfter(int frames, const std::string& shot) {
    sgtest::ProcessResult r =
        sgtest::RunShadowgates({"--headless", "--scene", "Scenes/Sandbox", "--frames", std::to_string(frames),
                                "--frame-time", "0.016666667", "--screenshot", shot});
    EXPECT_EQ(r.exitStatus, 0) << r.standardError;
    EXPECT_TRUE(std::filesystem::exists(shot)) << r.standardError;
    return r.maxRssKilobytes;
}

TEST(OffscreenMemory, TwoThousandFramesPeakWhereTwoHundredDo) {
    const std::string dir = sgtest::MakeTempFolder("memory");
    const long after200 = PeakKilobytesAfter(200, dir + "/200.png");
    const long after2000 = PeakKilobytesAfter(2000, dir + "/2000.png");
    std::filesystem::remove_all(dir);
    // 16 MB leaves room for allocator noise and is a tenth of what 1,800 unbounded frames add.
    EXPECT_LT(after2000 - after200, 16 * 1024)
        << "peak after 200 frames " << after200 << " KB, after 2000 " << after2000 << " KB";
}

}  // namespace
