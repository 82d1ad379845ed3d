// --stats seen from outside: the summary on standard output names every figure with values a
// run of known length must give, the physics steps follow frames x frame time / fixed step, the
// draw counters match a scene whose draws can be counted by hand, and with --events each frame
// leaves one "frame" record.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/support/ProcessRun.h"

namespace {

using sgtest::RunShadowgates;

// "  key: value" lines of the summary, by key.
std::map<std::string, std::string> SummaryFields(const std::string& standardOutput) {
    std::map<std::string, std::string> fields;
    std::istringstream in(standardOutput);
    for (std::string line; std::getline(in, line);) {
        const std::size_t colon = line.find(": ");
        if (line.rfind("  ", 0) != 0 || colon == std::string::npos)
            continue;
        fields[line.substr(2, colon - 2)] = line.substr(colon + 2);
    }
    return fields;
}

// The number right after `label` in `text`; NaN when the label is not there.
double NumberAfter(const std::string& text, const std::string& label) {
    const std::size_t at = label.empty() ? 0 : text.find(label);
    if (at == std::string::npos)
        return std::nan("");
    const char* start = text.c_str() + at + label.size();
    char* end = nullptr;
    const double value = std::strtod(start, &end);
    return end == start ? std::nan("") : value;
}

std::vector<nlohmann::json> ReadEvents(const std::string& path) {
    std::vector<nlohmann::json> events;
    std::istringstream in(sgtest::ReadTextFile(path));
    for (std::string line; std::getline(in, line);) {
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        EXPECT_TRUE(j.is_object()) << line;
        if (j.is_object())
            events.push_back(std::move(j));
    }
    return events;
}

std::vector<nlohmann::json> OfKind(const std::vector<nlohmann::json>& events, const std::string& kind) {
    std::vector<nlohmann::json> out;
    for (const nlohmann::json& e : events)
        if (e["kind"] == kind)
            out.push_back(e);
    return out;
}

class HostStats : public ::testing::Test {
protected:
    HostStats() : dir(sgtest::MakeTempFolder("stats")), eventsPath(dir + "/events.jsonl") {}
    ~HostStats() override { std::filesystem::remove_all(dir); }

    std::string dir;
    std::string eventsPath;
};

TEST_F(HostStats, TheSummaryNamesEveryFigureWithValuesARunOfKnownLengthGives) {
    sgtest::ProcessResult r = RunShadowgates(
        {"--headless", "--scene", "Scenes/Sandbox", "--frames", "50", "--frame-time", "0.02", "--stats"});
    ASSERT_EQ(r.exitStatus, 0) << r.standardError;
    EXPECT_EQ(r.standardOutput.rfind("stats: Scenes/Sandbox (headless, no GL)\n", 0), 0u) << r.standardOutput;
    std::map<std::string, std::string> f = SummaryFields(r.standardOutput);
    for (const char* key : {"frames", "start-up to first frame", "frame time", "floor (clear + present)",
                            "physics steps", "draw calls", "triangles", "peak memory"})
        EXPECT_EQ(f.count(key), 1u) << key << "\n" << r.standardOutput;

    EXPECT_EQ(f["frames"], "50");

    // Start-up: positive, well under a minute, made of the phases this run had (no GL here).
    const std::string& startup = f["start-up to first frame"];
    const double startupMs = NumberAfter(startup, "");
    EXPECT_GT(startupMs, 0.0) << startup;
    EXPECT_LT(startupMs, 60000.0) << startup;
    EXPECT_NE(startup.find("GL context none"), std::string::npos) << startup;
    EXPECT_NE(startup.find("shaders none"), std::string::npos) << startup;
    const double sceneMs = NumberAfter(startup, "scene load ");
    EXPECT_GT(sceneMs, 0.0) << startup;
    EXPECT_LT(sceneMs, startupMs) << startup;

    // Frame time: ordered, each frame cheaper than the whole run's wall time could allow.
    const std::string& frame = f["frame time"];
    const double median = NumberAfter(frame, "median "), p95 = NumberAfter(frame, "p95 "),
                 max = NumberAfter(frame, "max ");
    EXPECT_GT(median, 0.0) << frame;
    EXPECT_LE(median, p95) << frame;
    EXPECT_LE(p95, max) << frame;
    EXPECT_LT(max, 60000.0) << frame;

    // 50 frames of 0.02 s at the default step of 0.02 s: one step a frame.
    const std::string& physics = f["physics steps"];
    EXPECT_EQ(NumberAfter(physics, ""), 50.0) << physics;
    EXPECT_NE(physics.find("(max 1 a frame)"), std::string::npos) << physics;
    EXPECT_GT(NumberAfter(physics, "a frame), "), 0.0) << physics;

    // Headless without a picture there is no GL: nothing is drawn and there is no floor.
    EXPECT_EQ(NumberAfter(f["draw calls"], ""), 0.0) << f["draw calls"];
    EXPECT_EQ(NumberAfter(f["triangles"], ""), 0.0) << f["triangles"];
    EXPECT_NE(f["floor (clear + present)"].find("not measured"), std::string::npos);

    // The peak the run reports agrees with what the kernel reports for the child after it exited
    // (the process may still grow a little while it shuts down).
    const double peakMiB = NumberAfter(f["peak memory"], "");
    const double childMiB = static_cast<double>(r.maxRssKilobytes) / 1024.0;
    EXPECT_GT(peakMiB, 1.0) << f["peak memory"];
    EXPECT_LE(peakMiB, childMiB + 0.1) << f["peak memory"] << " against " << childMiB;
    EXPECT_GE(peakMiB, childMiB * 0.8) << f["peak memory"] << " against " << childMiB;
}

TEST(HostStatsPhysics, StepsFollowFramesTimesFrameTimeOverTheFixedStep) {
    const struct {
        const char* frames;
        const char* frameTime;
        const char* fixedStep;  // null: the default 0.02 s
        double steps;
        const char* maxAFrame;
    } rows[] = {
        {"50", "0.02", nullptr, 50, "(max 1 a frame)"},  // 50 x 0.02 / 0.02
        {"50", "0.02", "0.02", 50, "(max 1 a frame)"},   // the same, said on the command line
        {"50", "0.02", "0.01", 100, "(max 2 a frame)"},  // half the step: twice the steps
        {"40", "0.05", "0.01", 200, "(max 5 a frame)"},  // 40 x 0.05 / 0.01
        {"30", "0.01", "0.02", 15, "(max 1 a frame)"},   // a step every other frame
    };
    for (const auto& row : rows) {
        std::vector<std::string> args{"--headless", "--scene",      "Scenes/Sandbox", "--frames",
                                      row.frames,   "--frame-time", row.frameTime,    "--stats"};
        if (row.fixedStep) {
            args.push_back("--fixed-step");
            args.push_back(row.fixedStep);
        }
        const std::string name = std::string(row.frames) + " x " + row.frameTime + " s, step " +
                                 (row.fixedStep ? row.fixedStep : "default");
        sgtest::ProcessResult r = RunShadowgates(args);
        ASSERT_EQ(r.exitStatus, 0) << name << "\n" << r.standardError;
        const std::string physics = SummaryFields(r.standardOutput)["physics steps"];
        EXPECT_EQ(NumberAfter(physics, ""), row.steps) << name << ": " << physics;
        EXPECT_NE(physics.find(row.maxAFrame), std::string::npos) << name << ": " << physics;
    }
}

// Two screen cameras: the first sees layer 0 (three cubes), the second layer 2 (one cube); a
// fifth cube on layer 3 is seen by neither. A cube is 6 faces of 2 triangles. The first camera's
// two red cubes share one (instanced) draw call.
const char* const kCountedScene = R"({ "objects": [
  { "id": "cam0", "name": "Camera0", "tag": "MainCamera", "layer": 0, "active": true,
    "transform": { "position": [0, 0, -6], "rotation": [0, 0, 0], "scale": [1, 1, 1] },
    "components": [ { "type": "Camera", "fields": { "_cullingMask": 1 } } ], "children": [] },
  { "id": "cam1", "name": "Camera1", "tag": "Untagged", "layer": 0, "active": true,
    "transform": { "position": [0, 0, -6], "rotation": [0, 0, 0], "scale": [1, 1, 1] },
    "components": [ { "type": "Camera", "fields": { "_cullingMask": 4, "_depth": 1 } } ], "children": [] },
  { "id": "a", "name": "A", "tag": "Untagged", "layer": 0, "active": true,
    "transform": { "position": [-2, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1] },
    "components": [ { "type": "MeshFilter", "fields": { "primitive": "Cube" } },
                    { "type": "MeshRenderer", "fields": { "_material": { "asset": "Materials/Sandbox/Red" } } } ],
    "children": [] },
  { "id": "b", "name": "B", "tag": "Untagged", "layer": 0, "active": true,
    "transform": { "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1] },
    "components": [ { "type": "MeshFilter", "fields": { "primitive": "Cube" } },
                    { "type": "MeshRenderer", "fields": { "_material": { "asset": "Materials/Sandbox/Red" } } } ],
    "children": [] },
  { "id": "c", "name": "C", "tag": "Untagged", "layer": 0, "active": true,
    "transform": { "position": [2, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1] },
    "components": [ { "type": "MeshFilter", "fields": { "primitive": "Cube" } },
                    { "type": "MeshRenderer", "fields": { "_material": { "asset": "Materials/Sandbox/Blue" } } } ],
    "children": [] },
  { "id": "d", "name": "D", "tag": "Untagged", "layer": 2, "active": true,
    "transform": { "position": [0, 2, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1] },
    "components": [ { "type": "MeshFilter", "fields": { "primitive": "Cube" } },
                    { "type": "MeshRenderer", "fields": { "_material": { "asset": "Materials/Sandbox/Red" } } } ],
    "children": [] },
  { "id": "e", "name": "E", "tag": "Untagged", "layer": 3, "active": true,
    "transform": { "position": [0, -2, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1] },
    "components": [ { "type": "MeshFilter", "fields": { "primitive": "Cube" } },
                    { "type": "MeshRenderer", "fields": { "_material": { "asset": "Materials/Sandbox/Red" } } } ],
    "children": [] }
] })";

TEST_F(HostStats, DrawCallsAndTrianglesAreThoseOfEveryCameraOfTheFrame) {
    const std::string resources = dir + "/resources";
    std::filesystem::copy(sgtest::ShippedResources(), resources, std::filesystem::copy_options::recursive);
    std::ofstream(resources + "/Scenes/Counted.json") << kCountedScene;

    sgtest::ProcessResult r =
        RunShadowgates({"--headless", "--resources", resources, "--scene", "Scenes/Counted", "--frames", "10",
                        "--frame-time", "0.02", "--size", "64x64", "--screenshot", dir + "/last.png",
                        "--stats", "--events", eventsPath});
    ASSERT_EQ(r.exitStatus, 0) << r.standardError;
    std::map<std::string, std::string> f = SummaryFields(r.standardOutput);
    // 2 red cubes (one call) + 1 blue cube, then 1 cube a frame: 3 draws, 48 triangles; 10 frames.
    EXPECT_EQ(f["draw calls"], "30, 3.0 a frame (max 3)") << r.standardOutput;
    EXPECT_EQ(f["triangles"], "480, 48.0 a frame (max 48)") << r.standardOutput;

    // With GL the floor is measured and the frame is set against it.
    const std::string& floor = f["floor (clear + present)"];
    EXPECT_GT(NumberAfter(floor, "median "), 0.0) << floor;
    EXPECT_GT(NumberAfter(floor, "frame median / floor "), 0.0) << floor;
    // The start-up phases are in the summary and logged as they end.
    const std::string& startup = f["start-up to first frame"];
    EXPECT_GT(NumberAfter(startup, "GL context "), 0.0) << startup;
    EXPECT_NE(startup.find(" for 1)"), std::string::npos) << "two materials of one shader\n" << startup;
    for (const char* line :
         {"[Host] GL context (offscreen) ready in ", "[Host] scene 'Scenes/Counted' loaded (",
          "[Host] shaders prepared in ", "[Host] first frame done "})
        EXPECT_NE(r.standardError.find(line), std::string::npos) << line << "\n" << r.standardError;

    std::vector<nlohmann::json> frames = OfKind(ReadEvents(eventsPath), "frame");
    ASSERT_EQ(frames.size(), 10u) << sgtest::ReadTextFile(eventsPath);
    for (const nlohmann::json& e : frames) {
        EXPECT_EQ(e["drawCalls"], 3) << e.dump();
        EXPECT_EQ(e["triangles"], 48) << e.dump();
    }
}

TEST_F(HostStats, WithEventsEachFrameLeavesOneFrameRecordAndTheRunOneStatsRecord) {
    sgtest::ProcessResult r =
        RunShadowgates({"--headless", "--scene", "Scenes/Sandbox", "--frames", "40", "--frame-time", "0.05",
                        "--fixed-step", "0.01", "--stats", "--events", eventsPath});
    ASSERT_EQ(r.exitStatus, 0) << r.standardError;
    std::vector<nlohmann::json> events = ReadEvents(eventsPath);
    std::vector<nlohmann::json> frames = OfKind(events, "frame");
    ASSERT_EQ(frames.size(), 40u) << sgtest::ReadTextFile(eventsPath);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const nlohmann::json& e = frames[i];
        EXPECT_EQ(e["frame"], static_cast<int>(i) + 1) << e.dump();
        EXPECT_NEAR(e["time"].get<double>(), 0.05 * static_cast<double>(i + 1), 1e-4) << e.dump();
        EXPECT_EQ(e["physicsSteps"], 5) << e.dump();  // 0.05 / 0.01
        EXPECT_GE(e["ms"].get<double>(), 0.0) << e.dump();
        EXPECT_GE(e["physicsMs"].get<double>(), 0.0) << e.dump();
        EXPECT_LE(e["physicsMs"].get<double>(), e["ms"].get<double>()) << e.dump();
        EXPECT_EQ(e["drawCalls"], 0) << e.dump();
        EXPECT_GT(e["peakMemoryKB"].get<long long>(), 0) << e.dump();
    }
    std::vector<nlohmann::json> stats = OfKind(events, "stats");
    ASSERT_EQ(stats.size(), 1u) << sgtest::ReadTextFile(eventsPath);
    EXPECT_EQ(stats[0]["frames"], 40);
    EXPECT_EQ(stats[0]["physicsSteps"], 200);
    EXPECT_EQ(stats[0]["contextMs"], -1) << "no GL context in this run";
    EXPECT_LE(stats[0]["frameMedianMs"].get<double>(), stats[0]["frameMaxMs"].get<double>());
}

TEST_F(HostStats, WithoutTheFlagThereIsNoSummaryAndNoFrameRecord) {
    sgtest::ProcessResult r = RunShadowgates({"--headless", "--scene", "Scenes/Sandbox", "--frames", "20",
                                              "--frame-time", "0.02", "--events", eventsPath});
    ASSERT_EQ(r.exitStatus, 0) << r.standardError;
    EXPECT_EQ(r.standardOutput, "");
    std::vector<nlohmann::json> events = ReadEvents(eventsPath);
    ASSERT_FALSE(events.empty());
    EXPECT_TRUE(OfKind(events, "frame").empty()) << sgtest::ReadTextFile(eventsPath);
    EXPECT_TRUE(OfKind(events, "stats").empty()) << sgtest::ReadTextFile(eventsPath);
}

}  // namespace
