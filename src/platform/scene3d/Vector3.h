#pragma once

#include <cmath>

// A point or direction in 3D space (x right, y up, z towards the viewer).
struct Vector3 {
    double x = 0;
    double y = 0;
    double z = 0;

    bool operator==(const Vector3&) const = default;

    Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(double s) const { return {x * s, y * s, z * s}; }
    Vector3& operator+=(const Vector3& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }

    double dot(const Vector3& o) const { return x * o.x + y * o.y + z * o.z; }
    Vector3 cross(const Vector3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    double length() const { return std::sqrt(dot(*this)); }
    // The unit vector in this direction; the zero vector stays zero.
    Vector3 normalized() const
    {
        const double l = length();
        return l > 0 ? *this * (1 / l) : Vector3{};
    }
    // Component-wise product (colours).
    Vector3 scaled(const Vector3& o) const { return {x * o.x, y * o.y, z * o.z}; }
};

// A 3 × 3 matrix acting on column vectors.
struct Matrix3 {
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    bool operator==(const Matrix3&) const = default;

    Vector3 operator*(const Vector3& v) const
    {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    Matrix3 operator*(const Matrix3& o) const
    {
        Matrix3 r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
        return r;
    }

    static Matrix3 rotationX(double radians)
    {
        const double c = std::cos(radians), s = std::sin(radians);
        return {{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
    }
    static Matrix3 rotationY(double radians)
    {
        const double c = std::cos(radians), s = std::sin(radians);
        return {{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
    }
    static Matrix3 rotationZ(double radians)
    {
        const double c = std::cos(radians), s = std::sin(radians);
        return {{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
    }
    // Euler angles as a node carries them: about X first, then Y, then Z (fixed axes).
    static Matrix3 euler(double xRadians, double yRadians, double zRadians)
    {
        return rotationZ(zRadians) * rotationY(yRadians) * rotationX(xRadians);
    }
};
