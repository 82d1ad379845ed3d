// The engine's value types against hand-worked results: left-handed, y up, degrees, Euler angles
// applied z, then x, then y.

#include "platform/core/MathTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace platform;

namespace {

// Compares each component on its own, so a failure shows which one is off; row names the table
// entry in the message.
void ExpectNear(Vector3 expected, Vector3 actual, const std::string& row, float tolerance = 1e-5f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance) << row;
    EXPECT_NEAR(expected.y, actual.y, tolerance) << row;
    EXPECT_NEAR(expected.z, actual.z, tolerance) << row;
}

// Rotations are compared by what they do, so q and −q count as the same.
void ExpectSameRotation(Quaternion expected, Quaternion actual, const std::string& row) {
    // For unit quaternions the dot product is the cosine of half the angle between the two
    // rotations, so 1 means the same rotation. A slack of 1e-5 lets through about half a degree.
    // Both arguments must have unit length.
    EXPECT_NEAR(std::fabs(Quaternion::Dot(expected, actual)), 1.0f, 1e-5f) << row;
}

TEST(MathTypesVectors, Vector3Arithmetic) {
    const Vector3 a(1, 2, 3), b(4, -5, 6);
    // The results here are whole numbers or halves, which a float holds exactly, so equality can
    // be used without a tolerance.
    EXPECT_EQ(a + b, Vector3(5, -3, 9));
    EXPECT_EQ(a - b, Vector3(-3, 7, -3));
    EXPECT_EQ(a * 2.0f, Vector3(2, 4, 6));
    EXPECT_EQ(2.0f * a, Vector3(2, 4, 6));
    EXPECT_EQ(b / 2.0f, Vector3(2, -2.5f, 3));
    EXPECT_EQ(-a, Vector3(-1, -2, -3));
    EXPECT_FLOAT_EQ(Vector3::Dot(a, b), 4 - 10 + 18);
    // (2·6 − 3·(−5), 3·4 − 1·6, 1·(−5) − 2·4)
    EXPECT_EQ(Vector3::Cross(a, b), Vector3(27, 6, -13));
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_EQ(Vector3::Scale(a, b), Vector3(4, -10, 18));
    EXPECT_EQ(Vector3::Min(a, b), Vector3(1, -5, 3));
    EXPECT_EQ(Vector3::Max(a, b), Vector3(4, 2, 6));
    // 4 + 9 + 36 = 49, whose root is 7. The distance below has the same difference, (2, 3, 6).
    EXPECT_FLOAT_EQ(Vector3(2, 3, 6).magnitude(), 7);
    EXPECT_FLOAT_EQ(Vector3(2, 3, 6).sqrMagnitude(), 49);
    EXPECT_FLOAT_EQ(Vector3::Distance(Vector3(1, 1, 1), Vector3(3, 4, 7)), 7);
    Vector3 c = a;
    // Indexing gives write access, with 1 standing for y: 1 + 9 + 3 = 13.
    c[1] = 9;
    EXPECT_EQ(c[0] + c[1] + c[2], 13);
}

TEST(MathTypesVectors, NormalizedAndLerp) {
    struct Row {
        const char* name;
        Vector3 in, expected;
    };
    const Row rows[] = {
        {"3-4-0", {3, 4, 0}, {0.6f, 0.8f, 0}},
        {"long z", {0, 0, -20}, {0, 0, -1}},
        {"2-3-6", {2, 3, 6}, {2.0f / 7, 3.0f / 7, 6.0f / 7}},
        {"too short to have a direction", {1e-6f, 0, 0}, {0, 0, 0}},
    };
    // The vector of length 1e-6 comes back as zero: below a minimum length nothing is divided, so
    // rounding noise is not blown up into a direction.
    for (const Row& r : rows)
        ExpectNear(r.expected, r.in.normalized(), r.name);
    EXPECT_EQ(Vector2(3, 4).normalized(), Vector2(0.6f, 0.8f));
    EXPECT_EQ(Vector2(0, 0).normalized(), Vector2(0, 0));
    EXPECT_FLOAT_EQ(Vector2(3, 4).magnitude(), 5);
    EXPECT_FLOAT_EQ(Vector2::Dot({1, 2}, {3, -4}), -5);
    EXPECT_FLOAT_EQ(Vector2::Distance({1, 1}, {4, 5}), 5);

    const Vector3 from(0, 0, 0), to(10, -20, 4);
    ExpectNear(Vector3(2.5f, -5, 1), Vector3::Lerp(from, to, 0.25f), "a quarter");
    // A factor outside 0 to 1 stops at the nearer end and does not run past it.
    ExpectNear(to, Vector3::Lerp(from, to, 3), "clamped above");
    ExpectNear(from, Vector3::Lerp(from, to, -1), "clamped below");
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 1.5f), 4);
    // 2 + (4 − 2) · 1.5 = 5, where the clamped form above stops at 4.
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2, 4, 1.5f), 5);
}

TEST(MathTypesVectors, Vector4) {
    // The second vector is built from a Vector3 and a separate w; xyz() drops that w again.
    const Vector4 a(1, 2, 3, 4), b(Vector3(5, 6, 7), 8);
    EXPECT_EQ(a + b, Vector4(6, 8, 10, 12));
    EXPECT_EQ(b - a, Vector4(4, 4, 4, 4));
    EXPECT_EQ(a * 0.5f, Vector4(0.5f, 1, 1.5f, 2));
    EXPECT_EQ(b.xyz(), Vector3(5, 6, 7));
}

TEST(MathTypesQuaternion, EulerTurnsAxesInZThenXThenYOrder) {
    struct Row {
        const char* name;
        Vector3 euler, in, expected;
    };
    const Row rows[] = {
        // Left-handed, y up: a positive turn about +y swings forward towards +x, about +x
        // forward towards −y, about +z right towards +y.
        {"yaw 90", {0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
        {"pitch 90", {90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {"roll 90", {0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        {"yaw -90", {0, -90, 0}, {0, 0, 1}, {-1, 0, 0}},
        {"yaw 180", {0, 180, 0}, {1, 0, 0}, {-1, 0, 0}},
        // z before y: right → up (roll), which the yaw leaves alone. y first would give −z.
        {"roll then yaw", {0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
        // x before y: forward → down (pitch), which the yaw leaves alone. y first would give +x.
        {"pitch then yaw", {90, 90, 0}, {0, 0, 1}, {0, -1, 0}},
        // z before x: up → −x (roll), which the pitch leaves alone. x first would give +z.
        {"roll then pitch", {90, 0, 90}, {0, 1, 0}, {-1, 0, 0}},
        // 45° yaw of (1, 0, 1): straight along +x, √2 long.
        {"yaw 45", {0, 45, 0}, {1, 0, 1}, {1.4142136f, 0, 0}},
    };
    // The angles are given as (x, y, z), that is pitch, yaw, roll. The rows with two turns are
    // chosen so that the opposite order gives another vector, which pins the order down.
    for (const Row& r : rows)
        ExpectNear(r.expected, Quaternion::Euler(r.euler) * r.in, r.name);
}

TEST(MathTypesQuaternion, EulerAnglesReadBackInZeroTo360) {
    struct Row {
        Vector3 euler, expected;
    };
    const Row rows[] = {
        {{30, 45, 60}, {30, 45, 60}},
        {{10, 200, 300}, {10, 200, 300}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 0, 0}, {0, 0, 0}},
        {{80, 0, 0}, {80, 0, 0}},
        {{270, 90, 0}, {270, 90, 0}},
        // Looking straight down, yaw and roll turn about the same line: it reads as all yaw.
        {{90, 30, 0}, {90, 30, 0}},
    };
    // Negative angles come back a full turn higher: −10 reads as 350. A pitch of 270 looks
    // straight up, the other pose in which yaw and roll share a line.
    for (const Row& r : rows) {
        Vector3 e = Quaternion::Euler(r.euler).eulerAngles();
        std::string name = "euler (" + std::to_string(r.euler.x) + ", " + std::to_string(r.euler.y) + ", " +
                           std::to_string(r.euler.z) + ")";
        // The slack here is in degrees, far wider than the usual 1e-5, as the angles have to be
        // recovered from the quaternion.
        ExpectNear(r.expected, e, name, 0.02f);
        // Also builds a rotation from the angles read back, which must match the first one even
        // where several sets of angles describe it.
        ExpectSameRotation(Quaternion::Euler(r.euler), Quaternion::Euler(e), name + " same rotation");
    }
}

TEST(MathTypesQuaternion, CompositionInverseAndAngles) {
    const Quaternion yaw90 = Quaternion::AngleAxis(90, Vector3::up());
    // A turn by an angle about an axis holds the axis times the sine of half the angle, and the
    // cosine in w. Here both are taken at 45°, which is √0.5.
    EXPECT_NEAR(yaw90.y, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(yaw90.w, std::sqrt(0.5f), 1e-6f);
    ExpectSameRotation(Quaternion::AngleAxis(180, Vector3::up()), yaw90 * yaw90, "two quarter turns");
    ExpectSameRotation(Quaternion::identity(), yaw90 * Quaternion::Inverse(yaw90), "inverse");
    // The right-hand factor turns first: pitch forward to down, then yaw leaves it.
    const Quaternion pitch90 = Quaternion::AngleAxis(90, Vector3::right());
    ExpectNear(Vector3(0, -1, 0), (yaw90 * pitch90) * Vector3::forward(), "pitch then yaw");
    // Yaw first takes forward to +x, the very axis that pitch turns about, so the pitch leaves it
    // there.
    ExpectNear(Vector3(1, 0, 0), (pitch90 * yaw90) * Vector3::forward(), "yaw then pitch");
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), yaw90), 90, 1e-3f);
    // Both turn about y, so the angle between them is 90 − 30 = 60.
    EXPECT_NEAR(Quaternion::Angle(yaw90, Quaternion::AngleAxis(30, Vector3::up())), 60, 1e-3f);
    // A zero axis gives no turn at all, whatever the angle, instead of dividing by a length of
    // zero.
    ExpectSameRotation(Quaternion::identity(), Quaternion::AngleAxis(40, Vector3::zero()), "no axis");
    ExpectSameRotation(Quaternion::AngleAxis(45, Vector3::up()),
                       Quaternion::Slerp(Quaternion::identity(), yaw90, 0.5f), "half way");
    ExpectSameRotation(yaw90, Quaternion::Slerp(Quaternion::identity(), yaw90, 2), "clamped");
    // The length is √18, and 3 / √18 = √0.5, which gives the quarter turn about y again.
    ExpectSameRotation(yaw90, Quaternion(0, 3, 0, 3).normalized(), "normalized");
}

TEST(MathTypesQuaternion, LookAndFromToRotations) {
    struct Row {
        const char* name;
        Vector3 from, to;
    };
    const Row rows[] = {
        {"up to right", {0, 1, 0}, {1, 0, 0}},
        {"forward to a diagonal", {0, 0, 1}, {1, 1, 0}},
        {"unchanged", {0, 0, 2}, {0, 0, 5}},
        {"opposite", {0, 0, 1}, {0, 0, -1}},
    };
    // Only directions count: lengths 2 and 5 along the same line need no turn. For opposite
    // vectors any axis at right angles would do, so the check looks at where the vector ends up
    // and not at the quaternion.
    for (const Row& r : rows)
        ExpectNear(r.to.normalized(), Quaternion::FromToRotation(r.from, r.to) * r.from.normalized(), r.name);

    // Looking along +x with y up: forward goes to +x, up stays up, right goes to −z.
    const Quaternion look = Quaternion::LookRotation(Vector3(3, 0, 0));
    // The direction passed in was 3 long, so this also shows that its length does not matter.
    ExpectNear(Vector3(1, 0, 0), look * Vector3::forward(), "look forward");
    ExpectNear(Vector3(0, 1, 0), look * Vector3::up(), "look up");
    ExpectNear(Vector3(0, 0, -1), look * Vector3::right(), "look right");
    // Looking along the y axis leaves the usual up with no sideways part to go by, so another up
    // vector is passed.
    const Quaternion down = Quaternion::LookRotation(Vector3(0, -1, 0), Vector3(0, 0, 1));
    ExpectNear(Vector3(0, -1, 0), down * Vector3::forward(), "look down");
    ExpectNear(Vector3(0, 0, 1), down * Vector3::up(), "look down, up is forward");
}

TEST(MathTypesMatrix, TrsMovesPointsButNotDirections) {
    // Yaw 90 turns +x to −z: the point (1, 0, 0) scaled by 2 → (0, 0, −2), then moved by (1, 2, 3).
    const Matrix4x4 m = Matrix4x4::TRS(Vector3(1, 2, 3), Quaternion::Euler(0, 90, 0), Vector3(2, 2, 2));
    ExpectNear(Vector3(1, 2, 1), m.MultiplyPoint(Vector3(1, 0, 0)), "point");
    // The last row of such a matrix is (0, 0, 0, 1), so w stays 1 and the form for 3x4 gives the
    // same point as the full one.
    ExpectNear(Vector3(1, 2, 1), m.MultiplyPoint3x4(Vector3(1, 0, 0)), "point 3x4");
    // The same turn and scale as for the point, without the move by (1, 2, 3).
    ExpectNear(Vector3(0, 0, -2), m.MultiplyVector(Vector3(1, 0, 0)), "direction");
    // The first index is the column and the second the row.
    EXPECT_FLOAT_EQ(m.m[3][0], 1) << "translation sits in the last column";
    EXPECT_FLOAT_EQ(m.m[3][1], 2);
    EXPECT_FLOAT_EQ(m.m[3][2], 3);

    // Moves by 5 along x only, so the product takes the point (1, 2, 1) from above to (6, 2, 1).
    const Matrix4x4 shift = Matrix4x4::TRS(Vector3(5, 0, 0), Quaternion::identity(), Vector3::one());
    // shift · m: m first, then the shift.
    ExpectNear(Vector3(6, 2, 1), (shift * m).MultiplyPoint(Vector3(1, 0, 0)), "product");
    const Vector4 h = m * Vector4(1, 0, 0, 1);
    EXPECT_FLOAT_EQ(h.w, 1);
}

TEST(MathTypesMatrix, InverseUndoesTheTransform) {
    struct Row {
        const char* name;
        Vector3 t, euler, s, point, image;
    };
    // Images worked by hand: scale, then rotate, then move.
    const Row rows[] = {
        {"scale and move", {1, 1, 1}, {0, 0, 0}, {2, 4, 8}, {1, 1, 1}, {3, 5, 9}},
        {"yaw, scale, move", {1, 2, 3}, {0, 90, 0}, {2, 2, 2}, {1, 0, 0}, {1, 2, 1}},
        {"roll and move", {0, 10, 0}, {0, 0, 90}, {1, 1, 1}, {2, 0, 0}, {0, 12, 0}},
        {"uneven scale, pitch", {0, 0, 0}, {90, 0, 0}, {1, 1, 3}, {0, 0, 1}, {0, -3, 0}},
    };
    // Traced for the uneven scale: (0, 0, 1) grows to (0, 0, 3), and the pitch of 90 turns that to
    // (0, −3, 0). Scaling after the turn would leave it at (0, −1, 0).
    for (const Row& r : rows) {
        const Matrix4x4 m = Matrix4x4::TRS(r.t, Quaternion::Euler(r.euler), r.s);
        const Matrix4x4 inv = m.inverse();
        ExpectNear(r.image, m.MultiplyPoint(r.point), std::string(r.name) + ": forward", 1e-4f);
        ExpectNear(r.point, inv.MultiplyPoint(r.image), std::string(r.name) + ": back", 1e-4f);
        // One point going there and back does not test every entry of the inverse, so the product
        // is compared with the identity in all 16.
        const Matrix4x4 product = m * inv;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row)
                EXPECT_NEAR(product.m[c][row], c == row ? 1.0f : 0.0f, 1e-5f)
                    << r.name << " m·m⁻¹ at " << c << row;
    }
}

TEST(MathTypesMatrix, ProjectionsMapTheFrustumToClipSpace) {
    // 90° field of view, square: the near plane's top edge at z = −1 lands on y = +1, depth −1.
    const Matrix4x4 p = Matrix4x4::Perspective(90, 1, 1, 10);
    ExpectNear(Vector3(0, 1, -1), p.MultiplyPoint(Vector3(0, 1, -1)), "near top", 1e-5f);
    // At a distance of 10 the frustum reaches 10 · tan 45° = 10 sideways. w is 10 there, and
    // MultiplyPoint divides by it, bringing x to 1. The far plane lands on depth +1, the near one
    // on −1.
    ExpectNear(Vector3(1, 0, 1), p.MultiplyPoint(Vector3(10, 0, -10)), "far right", 1e-5f);
    // The box spans x from −2 to 2, y from −1 to 1 and depth from 0 to 10 along −z. The corner at
    // right, bottom and far therefore maps to (1, −1, 1).
    const Matrix4x4 o = Matrix4x4::Ortho(-2, 2, -1, 1, 0, 10);
    ExpectNear(Vector3(1, -1, 1), o.MultiplyPoint(Vector3(2, -1, -10)), "ortho corner", 1e-5f);
}

TEST(MathTypesColor, LerpMultiplyAndNamedColours) {
    const Color a(0, 0.5f, 1, 1), b(1, 1, 0, 0);
    // Alpha is blended like the other channels: from 1 to 0, half way is 0.5.
    EXPECT_EQ(Color::Lerp(a, b, 0.5f), Color(0.5f, 0.75f, 0.5f, 0.5f));
    EXPECT_EQ(Color::Lerp(a, b, 2), b) << "clamped above";
    EXPECT_EQ(Color::Lerp(a, b, -1), a) << "clamped below";
    EXPECT_EQ(a * b, Color(0, 0.5f, 0, 0));
    // Channels are not cut off at 1, and alpha is scaled along with them; the sum below passes 1
    // as well.
    EXPECT_EQ(a * 2.0f, Color(0, 1, 2, 2));
    EXPECT_EQ(a + b, Color(1, 1.5f, 1, 1));
    EXPECT_EQ(Color(0.2f, 0.4f, 0.6f).a, 1) << "opaque unless told";
    // Yellow is (255, 235, 4) / 255.
    EXPECT_FLOAT_EQ(Color::yellow().g, 235.0f / 255.0f);
    EXPECT_FLOAT_EQ(Color::yellow().b, 4.0f / 255.0f);
    EXPECT_EQ(Color::clear().a, 0);
    // White is 1 in each channel, so multiplying by it changes nothing.
    EXPECT_EQ(Color::white() * Color::red(), Color::red());
}

TEST(MathTypesMathf, ClampAndApproximately) {
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
    EXPECT_EQ(Mathf::Clamp01(0.25f), 0.25f);
    // Near 1 floats lie about 1.2e-7 apart, so this sum rounds to the next float above 1, and one
    // such step still counts as equal.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    // With both values zero, a tolerance scaled only by their size would be zero too, so this case
    // needs its own check.
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    // 90 · π / 180 = π / 2.
    EXPECT_NEAR(90 * Mathf::Deg2Rad, 1.5707964f, 1e-7f);
}

}  // namespace
