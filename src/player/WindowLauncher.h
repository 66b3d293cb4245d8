// The player's two executables: `kestrelite` links no Qt and plays headless
// itself; for a window it replaces itself with `kestrelite-window`, which
// lies beside it (so both find a game's Resources folder two levels above).
#pragma once

#include <string>

namespace kl {

inline constexpr const char* kWindowPlayerName = "kestrelite-window";

// The window player beside the running executable ("" when the running
// executable's own path is unknown).
std::string WindowPlayerPath();

// Replaces this process with the window player, given the same arguments.
// Returns only when that fails, after saying why on standard error: the
// status to exit with.
int ExecWindowPlayer(char** argv);

}  // namespace kl
