#include "formats/movie/MediaLog.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace kl {

namespace {
std::atomic<bool> verbose{false};
}

void SetMediaLogVerbose(bool on) { verbose = on; }
bool MediaLogVerbose() { return verbose; }

void MediaLogLine(std::string_view text) {
    if (!verbose) return;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    std::string line = "kestrelite: media: ";
    // Control characters of a damaged file's names never reach the terminal.
    for (char c : text) line += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    line += '\n';
    std::fputs(line.c_str(), stderr);
}

}  // namespace kl
