// The data lengths of the picture opcodes that draw nothing we show, after
// Inside Macintosh: Imaging With QuickDraw, appendix A.
#include "formats/pict/PictFormat.h"

namespace kl::pict {

namespace {

bool in(unsigned op, unsigned lo, unsigned hi) { return op >= lo && op <= hi; }

// A region or polygon: its size word counts itself.
bool skipSized(ByteReader& r) {
    unsigned n = r.u16();
    if (n < 2) return false;
    r.skip(n - 2);
    return r.ok();
}

// BkPixPat, PnPixPat, FillPixPat: an old pattern, then a colour pattern's
// pixel image or a dither colour.
bool skipPixPat(ByteReader& r) {
    unsigned type = r.u16();
    r.skip(8);
    if (type == 2) r.skip(6);
    if (type != 1) return r.ok();
    PixMapInfo pm;
    Palette pal{};
    if (!ReadPixMap(r, pm) || !pm.isPixMap || !ReadColorTable(r, pal)) return false;
    PixelRows rows(r, pm, true, pal);
    if (!rows.valid()) return false;
    for (int y = 0; y < rows.height(); ++y)
        if (!rows.next(false)) return false;
    return true;
}

size_t fixedLength(unsigned op) {
    if (op == 0x04) return 1;
    if (op == 0x03 || op == 0x05 || op == 0x08 || op == 0x0D || op == 0x15 || op == 0x16 ||
        op == 0x23 || op == OpShortComment)
        return 2;
    if (in(op, 0x06, 0x07) || in(op, 0x0B, 0x0C) || in(op, 0x0E, 0x0F) || op == 0x21 || in(op, 0x68, 0x6F))
        return 4;
    if (in(op, 0x1A, 0x1B) || op == 0x1D || op == 0x1F || op == 0x22) return 6;
    if (op == 0x02 || in(op, 0x09, 0x0A) || op == 0x10 || op == 0x20 || in(op, 0x30, 0x37) ||
        in(op, 0x40, 0x47) || in(op, 0x50, 0x57))
        return 8;
    if (in(op, 0x60, 0x67)) return 12;
    return 0;  // NOP, the "same shape" opcodes, HiliteMode, DefHilite, reserved ones
}

}  // namespace

bool SkipOpcodeData(ByteReader& r, unsigned op, bool v1) {
    if (op == OpVersion) {
        r.skip(v1 ? 1 : 2);
    } else if (op == OpClip || in(op, 0x70, 0x77) || in(op, 0x80, 0x87)) {
        return skipSized(r);
    } else if (in(op, 0x12, 0x14)) {
        return skipPixPat(r);
    } else if (in(op, 0x24, 0x27) || in(op, 0x2C, 0x2F) || in(op, 0x92, 0x97) || in(op, 0x9C, 0x9F) ||
               in(op, 0xA2, 0xAF)) {
        r.skip(r.u16());
    } else if (op == 0x28) {  // LongText: point, count, text
        r.skip(4);
        r.skip(r.u8());
    } else if (op == 0x29 || op == 0x2A) {  // DHText, DVText
        r.skip(1);
        r.skip(r.u8());
    } else if (op == 0x2B) {  // DHDVText
        r.skip(2);
        r.skip(r.u8());
    } else if (op == OpLongComment) {
        r.skip(2);
        r.skip(r.u16());
    } else if (in(op, 0xD0, 0xFE) || op >= 0x8100) {
        r.skip(r.u32());
    } else if (in(op, 0x0100, 0x7FFF)) {
        r.skip(size_t(op >> 8) * 2);
    } else if (op < 0x0100) {
        r.skip(fixedLength(op));
    }
    // 0x8000-0x80FF have no data.
    return r.ok();
}

}  // namespace kl::pict
