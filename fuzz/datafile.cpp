// The data file's reader: a damaged file is a DataError, nothing else.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/datafile/DataFile.h"
#include "formats/io/ByteReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        kl::ParseDataFile(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const kl::DataError&) {
    }
    return 0;
}
