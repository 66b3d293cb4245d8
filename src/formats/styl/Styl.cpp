// TextEdit style data: a run count, then 20 bytes a run (offset, line
// height, ascent, font family, style bits and a filler byte, size, colour).
#include <algorithm>

#include "formats/io/ByteReader.h"
#include "formats/io/ByteWriter.h"
#include "formats/styl/Styl.h"

namespace kl {

namespace {
constexpr size_t kRunBytes = 20;
}

StyleRuns ParseStyl(const std::string& data) {
    ByteReader r(data);
    const size_t stated = r.u16();
    // The stated count is not relied on: if it says 5 and 45 bytes remain, 2 runs are read and the
    // 5 bytes left over are ignored.
    const size_t count = std::min(stated, r.remaining() / kRunBytes);
    StyleRuns runs;
    runs.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        StyleRun s;
        s.offset = r.u32();
        s.lineHeight = r.s16();
        s.ascent = r.s16();
        s.fontFamily = r.s16();
        s.style = r.u8();
        // The filler byte after the style bits; without the skip the size and colour would be read
        // one byte off.
        r.skip(1);
        s.size = r.s16();
        s.red = r.u16();
        s.green = r.u16();
        s.blue = r.u16();
        runs.push_back(s);
    }
    return runs;
}

std::string EncodeStyl(const StyleRuns& runs) {
    if (runs.empty()) return {};
    // The count field has 16 bits, so runs after the first 65535 are left out.
    const size_t count = std::min<size_t>(runs.size(), 0xFFFF);
    ByteWriter w("the style data");
    w.u16(count, "the run count");
    for (size_t i = 0; i < count; ++i) {
        const StyleRun& s = runs[i];
        // The fields must keep the order and widths ParseStyl reads, 20 bytes a run with the zero
        // filler.
        w.u32(s.offset, "a run's offset");
        w.s16(s.lineHeight, "a run's line height");
        w.s16(s.ascent, "a run's ascent");
        w.s16(s.fontFamily, "a run's font family");
        w.u8(s.style, "a run's style");
        w.u8(0);
        w.s16(s.size, "a run's size");
        w.u16(s.red);
        w.u16(s.green);
        w.u16(s.blue);
    }
    return w.take();
}

}  // namespace kl
