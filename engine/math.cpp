#include "engine/math.h"

#include <numbers>

namespace engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
}

Quat Quat::AngleZ(float degrees) {
  float half = degrees * kDegToRad * 0.5f;
  return {0, 0, std::sin(half), std::cos(half)};
}

Quat operator*(Quat a, Quat b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
      a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  if (dot < 0) {  // the same rotation with the other sign is the shorter way round
    b = {-b.x, -b.y, -b.z, -b.w};
    dot = -dot;
  }
  float ka, kb;
  if (dot > 0.9995f) {  // nearly equal: a straight blend is exact enough and stays finite
    ka = 1 - t;
    kb = t;
  } else {
    float theta = std::acos(dot);
    float s = std::sin(theta);
    ka = std::sin((1 - t) * theta) / s;
    kb = std::sin(t * theta) / s;
  }
  Quat q{ka * a.x + kb * b.x, ka * a.y + kb * b.y, ka * a.z + kb * b.z, ka * a.w + kb * b.w};
  float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  return {q.x / n, q.y / n, q.z / n, q.w / n};
}

Vec3 Quat::Rotate(Vec3 v) const {
  // v' = v + 2w(u x v) + 2u x (u x v), with u the vector part.
  Vec3 u{x, y, z};
  Vec3 c{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
  Vec3 cc{u.y * c.z - u.z * c.y, u.z * c.x - u.x * c.z, u.x * c.y - u.y * c.x};
  return {v.x + 2 * (w * c.x + cc.x), v.y + 2 * (w * c.y + cc.y), v.z + 2 * (w * c.z + cc.z)};
}

float Quat::EulerZ() const {
  float siny = 2 * (w * z + x * y);
  float cosy = 1 - 2 * (y * y + z * z);
  float deg = std::atan2(siny, cosy) / kDegToRad;
  if (deg < 0) deg += 360;
  if (deg >= 360) deg -= 360;
  return deg;
}

}  // namespace engine
