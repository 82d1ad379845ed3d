/*
 * Implements rotations, 4x4 matrices, axis-aligned boxes and text output for the math types.
 * Angles go in and out in degrees and become radians only inside. Products apply the right-hand
 * operand first, for quaternions and matrices alike. Matrices are stored as m[column][row] and
 * multiply column vectors, so m[3] holds the translation. Degenerate input such as a zero axis or
 * a singular matrix gives identity or a default matrix instead of a division by zero.
 */
#include "platform/core/MathTypes.h"

#include <algorithm>

namespace platform {

// eulerAngles inverts exactly this order, so the two must change together.
Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    Quaternion qx = AngleAxis(xDeg, Vector3::right());
    Quaternion qy = AngleAxis(yDeg, Vector3::up());
    Quaternion qz = AngleAxis(zDeg, Vector3::forward());
    return qy * qx * qz;  // z first, then x, then y
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
    Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f)
        return identity();
    // A quaternion holds the half angle: 90 degrees about up gives (0, 0.7071, 0, 0.7071).
    float half = deg * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    // Too short to carry a direction, and dividing by it could yield infinities or NaN.
    if (m < 1e-12f)
        return identity();
    return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f)
        return identity();
    Vector3 r = Vector3::Cross(up, f).normalized();
    // With up parallel to forward there is no unique right axis, so up is ignored and the shortest
    // turn onto f is taken.
    if (r.sqrMagnitude() == 0.0f)
        return FromToRotation(Vector3::forward(), f);
    // Already of unit length, since f and r are unit vectors at right angles.
    Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix with columns r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by s, four times one quaternion component, and picks a component that is
    // not near zero. Turning to face (0, 0, -1) with up (0, 1, 0) gives a diagonal of -1, 1, -1
    // and trace -1, so the m11 branch runs: s = 4 and q = (0, 1, 0, 0).
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized(), b = to.normalized();
    float d = Vector3::Dot(a, b);
    if (d > 0.999999f)
        return identity();
    // For opposite vectors the cross product vanishes, so it gives no axis. Any perpendicular one
    // will do: right x a, or up x a when a lies along right.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f)
            axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin and w is 1 + cos, which normalizes to the half angle
    // without trigonometry. At 90 degrees both are 1, giving 0.7071 each.
    return Quaternion(c.x, c.y, c.z, 1.0f + d).normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float d = Dot(a, b);
    // q and -q are the same rotation; flipping b makes the blend take the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Nearly equal rotations make sin(th) close to zero, so a normalized linear blend replaces the
    // division below.
    if (d > 0.9995f) {
        return Quaternion(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t)
            .normalized();
    }
    float th = std::acos(d);
    float s = std::sin(th);
    // The weights are 1 and 0 at t = 0. For rotations 90 degrees apart, th is 45 degrees and both
    // weights are 0.5412 at t = 0.5.
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The absolute value treats q and -q as equal, so the result stays within 0 to 180. The cap
    // keeps rounding from pushing acos out of its domain.
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

// Brings an angle into 0 up to but not including 360: -90 becomes 270. The last check matters for
// a tiny negative value, where adding 360 rounds to exactly 360.
static float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0)
        d += 360.0f;
    if (d >= 360.0f)
        d -= 360.0f;
    return d;
}

Vector3 Quaternion::eulerAngles() const {
    // Inverse of q = qy * qx * qz: the rotation matrix has m12 = -sin(x).
    Quaternion q = normalized();
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    // Rounding can carry the value slightly past 1, where asin returns NaN.
    sinX = Mathf::Clamp(sinX, -1.0f, 1.0f);
    float ex, ey, ez;
    // With x near 90 or -90 degrees, y and z turn about the same axis and cannot be told apart. z
    // is set to 0 and y takes the whole turn.
    if (std::fabs(sinX) > 0.9999f) {
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) *
             Mathf::Rad2Deg;
        ez = 0;
    } else {
        ex = std::asin(sinX) * Mathf::Rad2Deg;
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) *
             Mathf::Rad2Deg;
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) *
             Mathf::Rad2Deg;
    }
    // A pitch of -30 degrees comes back as 330, so callers comparing angles must allow for the
    // wrap.
    return {WrapDegrees(ex), WrapDegrees(ey), WrapDegrees(ez)};
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion r, Vector3 s) {
    Matrix4x4 out;
    // Each column is a scaled axis after rotation, so a point is scaled first, then rotated, then
    // moved by t.
    Vector3 cx = r * Vector3(s.x, 0, 0);
    Vector3 cy = r * Vector3(0, s.y, 0);
    Vector3 cz = r * Vector3(0, 0, s.z);
    out.m[0][0] = cx.x, out.m[0][1] = cx.y, out.m[0][2] = cx.z, out.m[0][3] = 0;
    out.m[1][0] = cy.x, out.m[1][1] = cy.y, out.m[1][2] = cy.z, out.m[1][3] = 0;
    out.m[2][0] = cz.x, out.m[2][1] = cz.y, out.m[2][2] = cz.z, out.m[2][3] = 0;
    out.m[3][0] = t.x, out.m[3][1] = t.y, out.m[3][2] = t.z, out.m[3][3] = 1;
    return out;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float n, float f) {
    Matrix4x4 o;
    // A field of view of 90 degrees gives c = 1; with aspect 2, x is scaled by 0.5.
    float c = 1.0f / std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
    o.m[0][0] = c / aspect;
    o.m[1][1] = c;
    o.m[2][2] = -(f + n) / (f - n);
    // Puts -z into w, so the view looks down negative z. After the divide, z = -n lands on -1 and
    // z = -f on 1.
    o.m[2][3] = -1;
    o.m[3][2] = -(2 * f * n) / (f - n);
    o.m[3][3] = 0;
    return o;
}

Matrix4x4 Matrix4x4::Ortho(float l, float r, float b, float t, float n, float f) {
    Matrix4x4 o;
    // Maps the box to -1..1 on each axis with no perspective: l = 0 and r = 800 give scale 0.0025
    // and offset -1, so x = 800 lands on 1.
    o.m[0][0] = 2 / (r - l);
    o.m[1][1] = 2 / (t - b);
    o.m[2][2] = -2 / (f - n);
    o.m[3][0] = -(r + l) / (r - l);
    o.m[3][1] = -(t + b) / (t - b);
    o.m[3][2] = -(f + n) / (f - n);
    return o;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& b) const {
    Matrix4x4 o;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float s = 0;
            // Row r of this matrix times column c of b.
            for (int k = 0; k < 4; ++k)
                s += m[k][r] * b.m[c][k];
            o.m[c][r] = s;
        }
    return o;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    float in[4] = {v.x, v.y, v.z, v.w};
    float out[4];
    for (int r = 0; r < 4; ++r)
        out[r] = m[0][r] * in[0] + m[1][r] * in[1] + m[2][r] * in[2] + m[3][r] * in[3];
    return {out[0], out[1], out[2], out[3]};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 v = *this * Vector4(p, 1);
    // The divide by w is what projects a point; a w of 0 leaves it undivided.
    return v.w != 0 ? Vector3(v.x / v.w, v.y / v.w, v.z / v.w) : v.xyz();
}

// Skips the divide, which is right for matrices that keep w at 1, such as those from TRS.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return (*this * Vector4(p, 1)).xyz();
}
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    // w = 0 drops the translation, as a direction has no position.
    return (*this * Vector4(v, 0)).xyz();
}

Matrix4x4 Matrix4x4::inverse() const {
    // inv collects the signed cofactors, already transposed; dividing them by the determinant
    // gives the inverse.
    const float* a = data();
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first four elements, reusing cofactors computed above.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 o;
    // The limit is absolute, so very small scales count as singular: a uniform scale of 1e-7 has
    // determinant 1e-21 and returns the default matrix.
    if (std::fabs(det) < 1e-20f)
        return o;
    float id = 1.0f / det;
    float* d = &o.m[0][0];
    for (int i = 0; i < 16; ++i)
        d[i] = inv[i] * id;
    return o;
}

// Grows through the corners, since center and extents both move: a box from -1 to 1 that takes in
// x = 3 gets center 1 and extent 2.
void Bounds::Encapsulate(Vector3 p) {
    Vector3 mn = Vector3::Min(min(), p), mx = Vector3::Max(max(), p);
    center = (mn + mx) * 0.5f;
    extents = (mx - mn) * 0.5f;
}

void Bounds::Encapsulate(const Bounds& b) {
    // Two opposite corners are enough for an axis-aligned box.
    Encapsulate(b.min());
    Encapsulate(b.max());
}

bool Bounds::Contains(Vector3 p) const {
    Vector3 mn = min(), mx = max();
    // Points on a face count as inside.
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
}

bool Bounds::Intersects(const Bounds& b) const {
    Vector3 a0 = min(), a1 = max(), b0 = b.min(), b1 = b.max();
    // Boxes overlap only if their ranges meet on all three axes; merely touching counts.
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

// Numbers follow the stream's current format, here and in the operators below.
std::ostream& operator<<(std::ostream& os, Vector2 v) {
    return os << "(" << v.x << ", " << v.y << ")";
}
std::ostream& operator<<(std::ostream& os, Vector3 v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
std::ostream& operator<<(std::ostream& os, Vector4 v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
std::ostream& operator<<(std::ostream& os, Quaternion q) {
    return os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
std::ostream& operator<<(std::ostream& os, Color c) {
    return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace platform
