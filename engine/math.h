// Small value types shared by the engine and the game: vectors, rotations about z, rectangles,
// colours. Rotations are unit quaternions so that spherical interpolation behaves as players
// expect from a turning ring (along the shorter arc, at an even pace).
#pragma once

#include <cmath>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float k) { return {a.x * k, a.y * k}; }
  friend bool operator==(Vec2 a, Vec2 b) = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
  friend bool operator==(Vec3 a, Vec3 b) = default;
  float SqrMagnitude() const { return x * x + y * y + z * z; }
};

// A rotation as a unit quaternion (x, y, z, w).
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  static Quat Identity() { return {}; }
  // Rotation by `degrees` about the z axis, counter-clockwise positive (y up).
  static Quat AngleZ(float degrees);
  // Spherical interpolation from a to b by t (clamped to 0..1), along the shorter arc.
  static Quat Slerp(Quat a, Quat b, float t);
  // The rotation applied to a vector.
  Vec3 Rotate(Vec3 v) const;
  // The Euler angle about z in degrees, 0 (included) to 360 (excluded).
  float EulerZ() const;
  friend Quat operator*(Quat a, Quat b);
  friend bool operator==(Quat a, Quat b) = default;
};

// x, y, width, height in screen pixels, origin at the bottom-left of the screen.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(Vec2 p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
  friend bool operator==(Rect a, Rect b) = default;
};

// Red, green, blue, alpha in 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(Color a, Color b) = default;
};

}  // namespace engine
