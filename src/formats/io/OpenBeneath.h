// Opening a file below a folder so that nothing leads out of it: not "..",
// not a symbolic link (absolute, or relative and climbing), not a /proc magic
// link, and not a rename of a folder on the way while the path is walked.
// The folder is given as an open handle, so the check and the open are one
// look-up. Linux's openat2(RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS) does it
// where the kernel has it (5.6 and later); elsewhere the path is walked one
// component at a time with O_NOFOLLOW, resolving the links by hand below the
// same folder.
#pragma once

#include <string>
#include <string_view>

#include <sys/types.h>

namespace kl {

// A descriptor for rel opened below the folder dirfd with flags (as for
// openat: O_RDONLY, O_WRONLY | O_CREAT | O_TRUNC, O_PATH, O_DIRECTORY ...;
// O_CLOEXEC is always added), or -1 with errno set (EXDEV when the path leads
// out, ELOOP after 40 links). rel is relative; "" and "." name the folder.
int OpenBeneath(int dirfd, std::string_view rel, int flags, mode_t mode = 0666);

// The same by walking the components (what OpenBeneath falls back to); for
// the tests and the fuzz target, which compare the two.
int OpenBeneathByWalk(int dirfd, std::string_view rel, int flags, mode_t mode = 0666);

// False when this kernel lacks openat2, so that OpenBeneath walks.
bool HaveOpenat2();

// Writes bytes to the regular file at path (made, or emptied), never through
// a symbolic link in its last component nor into a file with a second name
// (a hard link): the tools' outputs, which a link must not turn into
// someone's ~/.bashrc. False when the file cannot be written.
bool WriteFileNotThroughLink(const std::string& path, std::string_view bytes);

}  // namespace kl
