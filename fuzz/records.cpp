// The records inside a data file, each read as the loader reads it; the
// first byte picks the record (card, button, click area, settings) and the
// flags it is read with.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "formats/datafile/Records.h"
#include "formats/datafile/Settings.h"
#include "formats/io/ByteReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string record(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool flag1 = data[0] & 0x10, flag2 = data[0] & 0x20;
    try {
        switch (data[0] & 3) {
        case 0: kl::KLCard().ImportFromString(record, flag1, flag2); break;
        case 1: kl::KLButton().ImportFromString(record, flag1); break;
        case 2: kl::KLClickArea().ImportFromString(record, flag1); break;
        default: (void)kl::DecodeSettings(record); break;
        }
    } catch (const kl::DataError&) {
    } catch (const std::out_of_range&) {  // a card of more than 8 buttons
    }
    return 0;
}
