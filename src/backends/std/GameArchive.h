// Games that come as a .zip or .tar archive: unpacked once into the player's
// cache folder, then played from there like any other game folder.
#pragma once

#include <cstdint>
#include <string>

namespace kl {

// Limits of what an archive may unpack to: more is refused, not cut short.
inline constexpr uint64_t kMaxUnpackedBytes = uint64_t(4) << 30;
inline constexpr int kMaxUnpackedEntries = 100000;

// True for the names of the archives a game may come in (.zip, .tar, .tar.gz,
// .tgz, .tar.bz2, .tar.xz), by the name alone.
bool IsGameArchive(const std::string& path);

// $XDG_CACHE_HOME/kestrelite (or ~/.cache/kestrelite): where archives unpack.
std::string PlayerCacheFolder();

struct UnpackedGame {
    std::string game;   // the game to open (a folder, a .app or a kestrelite.dat), or empty
    std::string error;  // why not, when game is empty
};

// Unpacks archive under cacheRoot/games (once: an archive unpacked before,
// unchanged since, is reused) and finds the game in it. Entries with
// absolute names or ".." are refused with the whole archive; links, devices
// and pipes are not made; files get no execute permission; the resource
// forks of __MACOSX/ are put beside their files (as ._name). Nothing outside
// the new folder is ever written.
UnpackedGame UnpackGameArchive(const std::string& archive, const std::string& cacheRoot);

// The game inside folder: the folder itself when it holds a kestrelite.dat
// or is a bundle, else the one bundle or game folder found one or two levels
// down. Empty when there is none.
std::string FindGameIn(const std::string& folder);

// GAME as given, or for an archive the game unpacked from it; an archive
// that cannot be opened gives "" and the reason in error.
std::string ResolveGameArgument(const std::string& game, std::string& error);

}  // namespace kl
