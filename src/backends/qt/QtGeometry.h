// Window positions as Qt can take them: the frame offsets are added in 64 bits
// and the result held to the range Qt's own geometry arithmetic stays inside
// (a script may ask for any position, -1e10 included).
#pragma once

#include <algorithm>
#include <cstdint>

namespace kl {

constexpr int64_t kMaxQtCoordinate = 16777215;  // QWIDGETSIZE_MAX

inline int QtCoordinate(int64_t v) { return int(std::clamp<int64_t>(v, -kMaxQtCoordinate, kMaxQtCoordinate)); }

}  // namespace kl
