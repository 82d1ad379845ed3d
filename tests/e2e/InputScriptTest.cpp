// --input seen from outside: a script drives the UI of a run (its pointer roles land in the
// event file, frame by frame), and a malformed line stops the run before the first frame.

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

// A 200 x 400 screen covered by one element that takes every pointer role.
const char* kTapScene = R"({"objects": [{
  "name": "Canvas",
  "rectTransform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0.5, 0.5], "sizeDelta": [200, 400],
                    "anchoredPosition": [0, 0]},
  "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}],
  "children": [{
    "name": "Pad",
    "rectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "sizeDelta": [0, 0],
                      "anchoredPosition": [0, 0]},
    "components": [{"type": "Image"}, {"type": "ScreenInputPoller"}]
  }]
}]})";

// Sets up a private resource folder holding just the tap scene, so a run depends on nothing but
// that scene and the script a test writes. A test calls Write to put a script on disk, hands the
// returned path to Run, and then reads the process result or the event file.
class InputScript : public ::testing::Test {
protected:
    InputScript() : dir(sgtest::MakeTempFolder("input")) {
        // An ofstream creates a file but not its folders, and it fails without throwing, so the
        // folders have to exist first.
        fs::create_directories(fs::path(dir) / "res" / "Scenes");
        // The temporary stream closes at the end of the statement, so the scene is completely
        // written before a run loads it as "Scenes/Tap".
        std::ofstream(fs::path(dir) / "res" / "Scenes" / "Tap.json") << kTapScene;
    }
    ~InputScript() override { fs::remove_all(dir); }

    // Replaces a file of the same name, which lets the malformed-line rows reuse "bad.jsonl".
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (fs::path(dir) / name).string();
        std::ofstream(path) << text;
        return path;
    }
    // The size matches the scene's 200 x 400 canvas, and six frames leave room after the last
    // scripted event, in frame 4. Extra flags go at the end of the command line.
    sgtest::ProcessResult Run(const std::string& script, const std::vector<std::string>& more = {}) {
        std::vector<std::string> args{"--headless", "--resources", (fs::path(dir) / "res").string(),
                                      "--scene",    "Scenes/Tap",  "--size",
                                      "200x400",    "--frames",    "6",
                                      "--input",    script};
        args.insert(args.end(), more.begin(), more.end());
        return sgtest::RunShadowgates(args);
    }

    std::string dir;
};

TEST_F(InputScript, AScriptedDragReachesTheUiInTheFramesItNames) {
    // The blank line in the middle must be skipped, and the "down" and "move" lines carry no id,
    // yet they must belong to the same pointer as the "up" with id 0.
    const std::string script = Write("drag.jsonl",
                                     "{\"frame\": 2, \"type\": \"down\", \"x\": 100, \"y\": 100}\n"
                                     "{\"frame\": 3, \"type\": \"move\", \"x\": 100, \"y\": 200}\n"
                                     "\n"
                                     "{\"frame\": 4, \"type\": \"up\", \"x\": 100, \"y\": 200, \"id\": 0}\n");
    const std::string events = (fs::path(dir) / "events.jsonl").string();
    sgtest::ProcessResult r = Run(script, {"--events", events});
    ASSERT_EQ(r.exitStatus, 0) << r.standardError;
    std::vector<std::string> seen;
    std::istringstream in(sgtest::ReadTextFile(events));
    std::string line;
    while (std::getline(in, line)) {
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        // Turns a pointer record into one comparable string: frame 3, role "drag", target "Pad"
        // and y 200.0 give "3 drag Pad y=200". A missing field shows up as "?" or -1 in the
        // comparison.
        if (j.is_object() && j.value("kind", "") == "pointer")
            seen.push_back(std::to_string(j.value("frame", -1)) + " " + j.value("role", "?") + " " +
                           j.value("target", "?") +
                           " y=" + std::to_string(static_cast<int>(j.value("y", -1.0))));
    }
    // The order within a frame counts too: the single move yields beginDrag before drag, and the
    // release yields up, click and endDrag. The click is still expected after a drag, as press and
    // release are both on Pad.
    EXPECT_EQ(seen, (std::vector<std::string>{"2 down Pad y=100", "3 beginDrag Pad y=200", "3 drag Pad y=200",
                                              "4 up Pad y=200", "4 click Pad y=200", "4 endDrag Pad y=200"}));
}

TEST_F(InputScript, AMalformedLineStopsTheRunBeforeTheFirstFrameNamingTheLine) {
    const struct {
        const char* text;
        const char* expected;
    } rows[] = {
        {"{\"frame\": 2, \"type\": \"down\", \"x\": 1, \"y\": 2}\n{\"frame\": 3, \"type\": \"down\" \"x\": "
         "1}\n",
         "bad.jsonl: line 2: not a JSON object (malformed JSON)"},
        {"\n\n{\"frame\": 3, \"type\": \"tap\", \"x\": 1, \"y\": 2}\n",
         "bad.jsonl: line 3: 'type' must be \"down\", \"move\" or \"up\", got \"tap\""},
    };
    for (const auto& row : rows) {
        const std::string script = Write("bad.jsonl", row.text);
        sgtest::ProcessResult r = Run(script);
        EXPECT_EQ(r.exitStatus, 2) << r.standardError;
        // The message holds the script's full path, and its folder differs from run to run. This
        // check therefore covers the text up to the folder, and the next one the part from the
        // file name on.
        EXPECT_NE(r.standardError.find(std::string("[Host] cannot start: --input ") + dir), std::string::npos)
            << r.standardError;
        EXPECT_NE(r.standardError.find(row.expected), std::string::npos) << r.standardError;
        EXPECT_EQ(r.standardError.find("[Host] ran"), std::string::npos) << r.standardError;
    }
}

}  // namespace
