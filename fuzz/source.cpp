// The tool's game source format: one input is a tiny archive of the folder.
// Its text up to the first line "@@ PATH" is game.json; each such line starts
// the file PATH (letters, digits, '.', '-', '_' and '/'; no ".."). The folder
// is written under the temporary directory and packed.
#include <unistd.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "formats/gamesource/GameSource.h"

namespace fs = std::filesystem;

namespace {

bool PlainPath(std::string_view p) {
    if (p.empty() || p.size() > 64 || p.front() == '/' || p.find("..") != std::string_view::npos) return false;
    for (unsigned char c : p)
        if (!std::isalnum(c) && c != '.' && c != '-' && c != '_' && c != '/') return false;
    return true;
}

void Put(const fs::path& dir, std::string_view name, std::string_view bytes) {
    if (!PlainPath(name)) return;
    std::error_code ec;
    fs::create_directories((dir / name).parent_path(), ec);
    std::ofstream(dir / name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    static const fs::path dir = fs::temp_directory_path() / ("kl-fuzz-source-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    std::string_view name = "game.json";
    size_t start = 0;
    while (true) {
        const size_t mark = in.find("\n@@ ", start);
        Put(dir, name, in.substr(start, mark == std::string_view::npos ? std::string_view::npos : mark - start));
        if (mark == std::string_view::npos) break;
        const size_t nameStart = mark + 4, eol = in.find('\n', nameStart);
        name = in.substr(nameStart, eol == std::string_view::npos ? std::string_view::npos : eol - nameStart);
        if (eol == std::string_view::npos) break;
        start = eol + 1;
    }
    try {
        (void)kl::source::PackSource(dir.string());
    } catch (const kl::source::SourceError&) {
    }
    fs::remove_all(dir, ec);
    return 0;
}
