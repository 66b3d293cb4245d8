// Bounds on what a network peer can make the player hold: a frame whose
// identifier or data part is longer is refused before any of it is kept.
#pragma once

#include <cstddef>

#include "script/Limits.h"

namespace kl {

constexpr size_t kMaxCommandIdBytes = size_t(64) << 10;  // a command's identifier
constexpr size_t kMaxCommandDataBytes = kMaxTextBytes;   // its data part: one string value (64 MiB)

}  // namespace kl
