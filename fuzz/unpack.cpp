// The tool's unpack of a data file into a game source folder, written under
// the temporary directory: a damaged file or record is a DataError, and
// nothing is written or read outside the two folders.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "formats/datafile/DataFile.h"
#include "formats/io/ByteReader.h"
#include "formats/gamesource/GameSource.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path dir = fs::temp_directory_path() / ("kl-fuzz-unpack-" + std::to_string(::getpid()));
    kl::DataFile f;
    try {
        f = kl::ParseDataFile(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const kl::DataError&) {
        return 0;
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir / "game" / "data");
    try {
        kl::source::UnpackToSource(f, (dir / "game" / "data").string(), (dir / "game" / "src").string());
    } catch (const kl::DataError&) {  // a damaged record, refused as the tool refuses it
    }
    fs::remove_all(dir, ec);
    return 0;
}
