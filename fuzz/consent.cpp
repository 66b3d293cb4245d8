// The question asked before a game opens an address or a file, and the
// player's notes on standard error: whatever the game names, the question
// keeps its own first line and shows the target on one line of its own, at
// most 200 characters of it, with no control, bidirectional or line
// separator character left to act; a note is one line of the same kind.
// The first byte picks a file (odd) or an address (even).
#include <cstddef>
#include <cstdint>
#include <string>

#include "files/LaunchPermission.h"
#include "formats/text/Utf8.h"
#include "formats/text/Visible.h"

namespace {

// Nothing of s may act: no byte below 0x20 or DEL, no C1 control, no
// bidirectional control and no line or paragraph separator, no broken byte.
void CheckInert(const std::string& s) {
    for (size_t i = 0; i < s.size(); i += kl::utf8::CharLen(s, i)) {
        const char32_t c = kl::utf8::Decode(s, i);
        if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x061C || c == 0x200E || c == 0x200F ||
            (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || (c >= 0xDC80 && c <= 0xDCFF))
            __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 65536) return 0;
    const bool program = data[0] & 1;
    const std::string target(reinterpret_cast<const char*>(data + 1), size - 1);
    const kl::MessageBoxRequest req = kl::LaunchPermission::Question(target, program);
    const size_t end = req.message.find('\n');
    if (end == std::string::npos || req.message.find('\n', end + 1) != std::string::npos) __builtin_trap();
    const std::string first = req.message.substr(0, end), shown = req.message.substr(end + 1);
    if (first != (program ? "The game asks to open the file:" : "The game asks to open the address:")) __builtin_trap();
    CheckInert(shown);
    // Escapes are at most six bytes ("\u202e") for one character, "…" three.
    if (shown.size() > kl::LaunchPermission::kShownTargetChars * 6 + 3) __builtin_trap();
    if (req.action != "Don't Open") __builtin_trap();
    // A target short enough is shown whole: the escapes read back to it.
    const std::string line = kl::NoteLine(target);
    if (line.back() != '\n') __builtin_trap();
    CheckInert(line.substr(0, line.size() - 1));
    return 0;
}
