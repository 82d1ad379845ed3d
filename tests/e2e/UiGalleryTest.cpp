// The UI gallery run as a player would: a scripted drag over its touch pad moves the marker
// (reported as gallery events, and seen in the picture), and the debug menu opens after the
// keypad sequence of its template (7 9 3 1: the screen's corners) and closes from its button.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/support/ProcessRun.h"

namespace {

namespace fs = std::filesystem;

class UiGalleryRun : public ::testing::Test {
protected:
    UiGalleryRun() : dir(sgtest::MakeTempFolder("ui_gallery")) {}
    ~UiGalleryRun() override { fs::remove_all(dir); }

    std::string Path(const std::string& name) const { return (fs::path(dir) / name).string(); }
    // Runs the gallery for `frames` frames of 1/60 s with the pointer `script` (none when empty).
    sgtest::ProcessResult Run(const std::string& script, int frames, const std::string& tag) {
        std::vector<std::string> args{"--headless",           "--scene",      "Scenes/UiGallery", "--frames",
                                      std::to_string(frames), "--frame-time", "0.016666667",      "--events",
                                      Path(tag + ".jsonl"),   "--screenshot", Path(tag + ".png")};
        if (!script.empty()) {
            std::ofstream(Path(tag + "_input.jsonl")) << script;
            args.push_back("--input");
            args.push_back(Path(tag + "_input.jsonl"));
        }
        return sgtest::RunShadowgates(args);
    }
    std::vector<nlohmann::json> Events(const std::string& tag) const {
        std::vector<nlohmann::json> out;
        std::istringstream in(sgtest::ReadTextFile(Path(tag + ".jsonl")));
        std::string line;
        while (std::getline(in, line)) {
            nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_object())
                out.push_back(j);
        }
        return out;
    }

    std::string dir;
};

// One pointer event of the --input script.
std::string Pointer(int frame, const char* type, int x, int y) {
    return "{\"frame\": " + std::to_string(frame) + ", \"type\": \"" + type +
           "\", \"x\": " + std::to_string(x) + ", \"y\": " + std::to_string(y) + "}\n";
}

TEST_F(UiGalleryRun, AScriptedDragOverTheTouchPadMovesTheMarkerWithIt) {
    // The pad spans x 20..790 and y 51..651 on the 810 x 1755 screen.
    const std::string drag = Pointer(10, "down", 200, 300) + Pointer(12, "move", 320, 360) +
                             Pointer(14, "move", 500, 420) + Pointer(16, "up", 500, 420);
    sgtest::ProcessResult still = Run("", 30, "still");
    ASSERT_EQ(still.exitStatus, 0) << still.standardError;
    sgtest::ProcessResult dragged = Run(drag, 30, "dragged");
    ASSERT_EQ(dragged.exitStatus, 0) << dragged.standardError;

    std::vector<std::string> marks;
    for (const nlohmann::json& e : Events("dragged"))
        if (e.value("kind", "") == "gallery" && e.value("what", "") == "marker")
            marks.push_back(std::to_string(e.value("frame", -1)) + " " +
                            std::to_string(static_cast<int>(e.value("x", -1.0))) + "," +
                            std::to_string(static_cast<int>(e.value("y", -1.0))));
    EXPECT_EQ(marks, (std::vector<std::string>{"10 200,300", "12 320,360", "14 500,420"}));
    for (const nlohmann::json& e : Events("still"))
        EXPECT_NE(e.value("kind", ""), "gallery") << e.dump();
    for (const nlohmann::json& e : Events("dragged"))
        EXPECT_NE(e.value("level", ""), "error") << e.dump();

    const std::string stillPicture = sgtest::ReadTextFile(Path("still.png"));
    const std::string draggedPicture = sgtest::ReadTextFile(Path("dragged.png"));
    ASSERT_FALSE(stillPicture.empty());
    ASSERT_FALSE(draggedPicture.empty());
    EXPECT_NE(stillPicture, draggedPicture) << "the marker and its trail are drawn where the drag went";
}

TEST_F(UiGalleryRun, TheKeypadSequenceOpensTheDebugMenuAndItsButtonClosesIt) {
    // 7 top-left, 9 top-right, 3 bottom-right, 1 bottom-left; then the close button, 85 units
    // below the top of the 250-unit panel in the screen's middle (x 405, y 898 pixels).
    std::string script;
    const int keys[][2] = {{100, 1650}, {700, 1650}, {700, 100}, {100, 100}};
    int frame = 10;
    for (const auto& k : keys) {
        script += Pointer(frame, "down", k[0], k[1]) + Pointer(frame + 2, "up", k[0], k[1]);
        frame += 5;
    }
    const int closeFrame = frame + 5;
    script += Pointer(closeFrame, "down", 405, 898) + Pointer(closeFrame + 2, "up", 405, 898);
    sgtest::ProcessResult r = Run(script, closeFrame + 10, "menu");
    ASSERT_EQ(r.exitStatus, 0) << r.standardError;

    std::vector<std::string> menu;
    for (const nlohmann::json& e : Events("menu")) {
        const std::string message = e.value("message", "");
        if (e.value("kind", "") == "log" && message.rfind("[DebugMenu]", 0) == 0)
            menu.push_back(std::to_string(e.value("frame", -1)) + " " + message);
    }
    // Closed at start-up. A key counts in the first frame its press is held (the press itself
    // is raycast before it is applied): the fourth key goes down in frame 25, so 26. The close
    // button goes down in frame 35 and clicks on its release in frame 37.
    EXPECT_EQ(menu, (std::vector<std::string>{"1 [DebugMenu] closed", "26 [DebugMenu] opened",
                                              "37 [DebugMenu] closed"}));
}

}  // namespace
