// The kernel's own limit on the files the player may open (Linux Landlock,
// 5.13 and later), as defence in depth behind the file rule of the game's
// scripts: once the game has started, the player process (and anything it
// starts) may open only the folders named here. Where the kernel has no
// Landlock, nothing is restricted and the result says so.
#pragma once

#include <string>
#include <vector>

namespace kl {

struct LandlockPlaces {
    std::vector<std::string> readOnly;   // read, list and run
    std::vector<std::string> readWrite;  // also made, written and removed
};

struct LandlockResult {
    int abi = 0;           // the kernel's Landlock version; 0 when it has none
    bool applied = false;  // the limit holds from now on
    std::string message;   // what happened, for --verbose
};

// The kernel's Landlock version, 0 when it has none (or it is turned off).
int LandlockAbi();

// Restricts this process to the places (paths that do not exist are left
// out). Threads started before keep their freedom; processes started after
// share the limit.
LandlockResult RestrictToPlaces(const LandlockPlaces& places);

// What the player itself needs beside the game's places: the system's
// programs, libraries, fonts and settings (read only), the devices and the
// run-time folder of the session (sockets of the display and of the sound
// server), the caches of fonts, shaders and media plugins, and the player's
// own folder (executable).
LandlockPlaces PlayerPlaces(const std::string& executable);

}  // namespace kl
