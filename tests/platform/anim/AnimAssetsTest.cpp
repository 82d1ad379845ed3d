// Clip and controller files: a malformed one is refused at load with its file and field named;
// a clip naming a bone the character lacks is refused when the animator binds, and the animator
// then poses nothing.

#include <gtest/gtest.h>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "tests/platform/anim/AnimFixture.h"

using namespace platform;

namespace {

class AnimAssetsTest : public sgtest::AnimFixture {};

// One malformed asset and the error it must produce. `controller` picks the type the path is
// loaded as; `field` and `reason` are pieces of text looked for in the logged line, so `reason`
// need not be the whole message.
struct BadFile {
    const char* path;
    bool controller;
    const char* field;
    const char* reason;
};

TEST_F(AnimAssetsTest, MalformedFilesAreRefusedNamingTheFileAndTheField) {
    const BadFile rows[] = {
        {"Bad/KeysOutOfOrder", false, "tracks[0].rotations[2]", "keys out of order"},
        {"Bad/LengthNotNumber", false, "length", "expected a number, got a string"},
        {"Bad/ShortRotationKey", false, "tracks[0].rotations[1]",
         "expected [t, x, y, z, w], got a list of 4"},
        {"Bad/KeyPastLength", false, "tracks[0].positions[1]", "outside the clip's length"},
        {"Bad/ZeroQuaternion", false, "tracks[0].rotations[0]", "non-zero quaternion"},
        {"Bad/UnknownTrackField", false, "tracks[0].scales", "unknown field of BoneTrack"},
        {"Bad/DuplicateBone", false, "tracks[1].bone", "a second track for bone 'Hips'"},
        {"Bad/NoLength", false, "length", "a length above 0"},
        {"Bad/TracksNotList", false, "tracks", "expected a list, got an object"},
        {"Bad/MissingClip", true, "layers[0].states[1].clip", "asset 'Anim/NoSuchClip' could not be loaded"},
        {"Bad/DuplicateState", true, "layers[0].states[1].name", "a second state named 'Zero'"},
        {"Bad/StatesNotList", true, "layers[0].states", "expected a list, got a number"},
        {"Bad/StateWithoutClip", true, "layers[0].states[0].clip", "state 'Empty' names no clip"},
        {"Bad/ClipIsController", true, "layers[0].states[0].clip", "is not of the field's type"},
        {"Bad/LoopNotBoolean", true, "layers[0].states[0].loop", "expected a boolean"},
        {"Bad/BadClipInState", true, "layers[0].states[0].clip", "keys out of order"},
        {"Bad/NoLayers", true, "layers", "at least one layer"},
    };
    for (const BadFile& row : rows) {
        // Emptied for every row, so that the count of one below covers this load alone and not
        // errors left by earlier rows.
        log.Clear();
        // The two loads return different Ref types, so each is cut down to a bool before the
        // conditional can choose between them.
        bool loaded = row.controller ? static_cast<bool>(Resources::Load<AnimatorController>(row.path))
                                     : static_cast<bool>(Resources::Load<AnimationClip>(row.path));
        EXPECT_FALSE(loaded) << row.path;
        // Stops the test unless there is exactly one error, because front() below needs an entry.
        // It also means a controller refused over a bad clip, as in Bad/BadClipInState, reports
        // that once, under the controller's own file and field.
        ASSERT_EQ(log.CountErrors(), 1) << row.path << "\n" << log.Dump();
        const std::string& line = log.lines().front().message;
        std::string file = std::string(row.path) + ".json";
        EXPECT_NE(line.find(file), std::string::npos) << row.path << ": " << line;
        // The quotes are part of the search, so the field path has to match in full: 'tracks' is
        // not satisfied by a message about 'tracks[0].scales'.
        EXPECT_NE(line.find(std::string("field '") + row.field + "'"), std::string::npos)
            << row.path << ": " << line;
        EXPECT_NE(line.find(row.reason), std::string::npos) << row.path << ": " << line;
    }
}

TEST_F(AnimAssetsTest, AGoodClipLoadsWithItsFieldsAndNormalisedKeys) {
    Ref<AnimationClip> spin = Resources::Load<AnimationClip>("Anim/Spin");
    ASSERT_TRUE(spin) << log.Dump();
    EXPECT_FLOAT_EQ(spin->length(), 1.0f);
    EXPECT_FLOAT_EQ(spin->frameRate(), 30.0f);
    EXPECT_TRUE(spin->isLooping());
    // The sizes are asserted, not just expected, because the lines after them index into the
    // lists.
    ASSERT_EQ(spin->tracks().size(), 1u);
    EXPECT_EQ(spin->tracks()[0].bone, "Hips/Spine");
    ASSERT_EQ(spin->tracks()[0].rotations.size(), 3u);
    // The middle of three keys lies at 0.5 s in a clip 1 s long, so key times are read here as
    // seconds. Another clip length would be needed to tell them from fractions.
    EXPECT_FLOAT_EQ(spin->tracks()[0].rotations[1].time, 0.5f);
    EXPECT_FALSE(spin->hasRootMotion());
    EXPECT_TRUE(Resources::Load<AnimationClip>("Anim/Walk")->hasRootMotion());
}

TEST_F(AnimAssetsTest, AStateLoopsLikeItsClipUnlessItSaysOtherwise) {
    Ref<AnimatorController> controller = Resources::Load<AnimatorController>("Anim/Stick");
    ASSERT_TRUE(controller) << log.Dump();
    const auto& states = controller->layers()[0].states;
    // Looks a state up by the hash of its short name and returns a pointer into the controller's
    // own list. The index is used unchecked, so each name passed must exist on layer 0, and
    // `controller` must outlive the pointer.
    auto find = [&](const char* name) {
        return &states[static_cast<std::size_t>(controller->FindState(0, Animator::StringToHash(name)))];
    };
    EXPECT_TRUE(find("Spin")->loop);          // clip loops, state silent
    EXPECT_FALSE(find("Wave")->loop);         // clip does not loop, state silent
    EXPECT_TRUE(find("SlowWaveLoop")->loop);  // same clip, state says loop
    // Speed belongs to the state, not the clip: these two states share one clip yet report 0.5 and
    // 1.
    EXPECT_FLOAT_EQ(find("SlowWaveLoop")->speed, 0.5f);
    EXPECT_FLOAT_EQ(find("Wave")->speed, 1.0f);
}

TEST_F(AnimAssetsTest, AMissingBoneIsReportedOnceAtBindAndTheAnimatorStaysInert) {
    ASSERT_TRUE(stick) << log.Dump();
    Ref<AnimatorController> tailed = Resources::Load<AnimatorController>("Anim/Tailed");
    ASSERT_TRUE(tailed) << log.Dump();
    // Assigning the controller succeeds even though one of its clips cannot be bound to this
    // character; the error is expected from the updates that follow.
    animator().runtimeAnimatorController(tailed);
    // A marker pose. Wag would turn the spine to 0°, so still reading 30° at the end proves that
    // the animator wrote nothing.
    bone("Hips/Spine").localRotation(Quaternion::Euler(0, 30, 0));
    animator().Play("Wag", 0, 0.0f);
    // Two direct updates and three frames give the animator several chances to bind again. The
    // single error expected below shows that a failed binding is not reported anew on each of
    // them.
    animator().Update(0);
    animator().Update(0.1f);
    Frames(3);
    ASSERT_EQ(log.CountErrors(), 1) << log.Dump();
    EXPECT_TRUE(
        log.HasError("[Animator] 'Stick(Clone)' binding failed: clip 'Anim/Tail' (state 'Base Layer.Wag') "
                     "animates bone 'Hips/Tail', which is not under 'Stick(Clone)'"))
        << log.Dump();
    EXPECT_FALSE(animator().isBound());
    EXPECT_NEAR(YawDegrees("Hips/Spine"), 30.0f, 1e-3f) << "Wag keys the spine at 0°, but nothing was posed";
    // A hash of 0 is what state info carries when there is no state to describe, so the Play
    // request for Wag left nothing current.
    EXPECT_EQ(animator().GetCurrentAnimatorStateInfo(0).fullPathHash(), 0);
    // A working controller brings it back.
    animator().runtimeAnimatorController(Resources::Load<AnimatorController>("Anim/Stick"));
    // Wave turns the spine from 0° to 90°, so half way gives 45°. That differs from the 30°
    // marker, which shows posing has resumed.
    animator().Play("Wave", 0, 0.5f);
    animator().Update(0);
    EXPECT_TRUE(animator().isBound());
    EXPECT_NEAR(YawDegrees("Hips/Spine"), 45.0f, 1e-3f);
}

}  // namespace
