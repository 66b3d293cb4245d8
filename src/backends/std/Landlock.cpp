/*
 * Turns two lists of folders into a Landlock ruleset and puts the process under it. PlayerPlaces
 * gives the player's own lists; RestrictToPlaces asks the kernel's version, derives from it the
 * rights to control, adds a rule per place and then enforces the set. A controlled right that no
 * rule grants is denied, so a place left out is closed. Built without the Landlock header or
 * system call number, the same functions report version 0 and restrict nothing.
 */
#include "backends/std/Landlock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#if __has_include(<linux/landlock.h>)
#include <linux/landlock.h>
#define KL_HAVE_LANDLOCK 1
#endif

#include "base/Paths.h"
#include "platform/FileSystem.h"

namespace kl {

#if defined(KL_HAVE_LANDLOCK) && defined(SYS_landlock_create_ruleset)

namespace {
// The rights of the first three versions (files only: the network is not
// limited here, nor the ioctls of devices, which sound and graphics need).
constexpr uint64_t kRead = LANDLOCK_ACCESS_FS_EXECUTE | LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_READ_DIR;
// The headers of version 1 have no names for these two bits, so they are written as numbers.
constexpr uint64_t kRefer = 1ULL << 13;     // version 2
constexpr uint64_t kTruncate = 1ULL << 14;  // version 3
// The rights that make sense on a single file. The kernel refuses a rule that gives a file folder
// rights, such as listing or making entries.
constexpr uint64_t kFileRights = LANDLOCK_ACCESS_FS_EXECUTE | LANDLOCK_ACCESS_FS_WRITE_FILE |
                                 LANDLOCK_ACCESS_FS_READ_FILE | kTruncate;

// The mask must fit the running kernel, because a bit it does not know makes it refuse the whole
// ruleset. Version 1 gives 0x1FFF, version 2 gives 0x3FFF, and version 3 or later gives 0x7FFF.
uint64_t Handled(int abi) {
    uint64_t all = (1ULL << 13) - 1;  // version 1: execute to make symbolic links
    if (abi >= 2) all |= kRefer;
    if (abi >= 3) all |= kTruncate;
    return all;
}

bool AddRule(int ruleset, const std::string& path, uint64_t rights) {
    int fd = ::open(path.c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0) return false;  // not there: nothing to allow
    struct stat st {};
    // Without this narrowing, a place that is a plain file would have its rule refused and stay
    // closed.
    if (::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode)) rights &= kFileRights;
    struct landlock_path_beneath_attr rule {};
    rule.allowed_access = rights;
    rule.parent_fd = fd;
    // The kernel ties the rule to the file itself, so the descriptor can be closed afterwards.
    const bool added = ::syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0) == 0;
    ::close(fd);
    return added;
}
}  // namespace

int LandlockAbi() {
    // With the version flag, a null attribute and size 0, the call returns the version number and
    // makes no ruleset, so there is no descriptor to close.
    long abi = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    return abi < 0 ? 0 : int(abi);
}

LandlockResult RestrictToPlaces(const LandlockPlaces& places) {
    LandlockResult r;
    r.abi = LandlockAbi();
    if (r.abi <= 0) {
        r.message = "the kernel has no Landlock: files are limited by the player's own rule only";
        return r;
    }
    const uint64_t handled = Handled(r.abi);
    struct landlock_ruleset_attr attr {};
    attr.handled_access_fs = handled;
    int ruleset = int(::syscall(SYS_landlock_create_ruleset, &attr, sizeof attr, 0));
    if (ruleset < 0) {
        r.message = std::string("Landlock refused a ruleset: ") + std::strerror(errno);
        return r;
    }
    // The results are ignored on purpose: a place that cannot be added just stays denied, and the
    // others still count.
    for (const std::string& p : places.readOnly) AddRule(ruleset, p, kRead & handled);
    for (const std::string& p : places.readWrite) AddRule(ruleset, p, handled);
    // The order matters: an unprivileged process may restrict itself only after giving up new
    // privileges. Neither step can be undone, and the first stays in force even if the second
    // fails.
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::syscall(SYS_landlock_restrict_self, ruleset, 0) != 0) {
        r.message = std::string("Landlock could not restrict the player: ") + std::strerror(errno);
    } else {
        r.applied = true;
        r.message = "Landlock (version " + std::to_string(r.abi) + ") limits the player's files to " +
                    std::to_string(places.readOnly.size()) + " places to read and " +
                    std::to_string(places.readWrite.size()) + " to write";
    }
    ::close(ruleset);
    return r;
}

#else

int LandlockAbi() { return 0; }

LandlockResult RestrictToPlaces(const LandlockPlaces&) {
    return {0, false, "this system has no Landlock: files are limited by the player's own rule only"};
}

#endif

LandlockPlaces PlayerPlaces(const std::string& executable) {
    LandlockPlaces p;
    p.readOnly = {"/usr", "/lib", "/lib32", "/lib64", "/bin", "/sbin", "/etc", "/opt", "/proc", "/sys",
                  "/var/lib", "/var/cache", "/run", "/tmp/.X11-unix"};
    // Two steps up from the program: /opt/game/bin/player gives /opt/game, which covers the
    // folders beside bin/ too.
    if (!executable.empty()) p.readOnly.push_back(ParentFolder(ParentFolder(executable)));  // bin/ and share/
    p.readWrite = {"/dev"};
    // An unset or relative value adds nothing.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/')
        p.readWrite.push_back(runtime);
    return p;
}

}  // namespace kl
