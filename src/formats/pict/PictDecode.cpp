// Decoding QuickDraw pictures: the opcodes are played onto a white picture
// of the frame's size, as DrawPicture would draw them.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "formats/pict/Pict.h"
#include "formats/pict/PictCanvas.h"
#include "formats/pict/PictFormat.h"

namespace kl {

using namespace pict;

namespace {

// How many frame pixels the data can justify: a picture of any plain size,
// or one as large as the best packing could make of the data.
int64_t pixelBudget(size_t dataSize) {
    // 1,000 bytes justify 1,048,576 + 1,024,000 = 2,072,576 pixels. The cap of 67,108,864 is
    // reached at 64,512 bytes.
    return std::min<int64_t>(int64_t(1) << 26, (int64_t(1) << 20) + int64_t(dataSize) * 1024);
}

// "opcode 0x00A1" (version 2) or "opcode 0xA1" (version 1).
std::string opcodeName(unsigned op, bool v1) {
    char buf[16];
    std::snprintf(buf, sizeof buf, v1 ? "0x%02X" : "0x%04X", op);
    return std::string("opcode ") + buf;
}

bool in(unsigned op, unsigned lo, unsigned hi) { return op >= lo && op <= hi; }

// Unreadable is an image whose description cannot be used, so where its data ends is unknown;
// CutShort is data that failed part way. Both stop DecodePict and keep what was drawn; they differ
// in the reason given.
enum class Drawn { Unreadable, CutShort, Whole };

// The eight colours of the first QuickDraw (FgColor, BkColor).
uint32_t oldColour(uint32_t c) {
    switch (c) {
    case 30: return 0xFFFFFF;   // white
    case 33: return 0x000000;   // black
    case 69: return 0xFCF305;   // yellow
    case 137: return 0xF20884;  // magenta
    case 205: return 0xDD0806;  // red
    case 273: return 0x02ABEA;  // cyan
    case 341: return 0x1FB714;  // green
    case 409: return 0x0000D4;  // blue
    default: return 0x000000;
    }
}

uint32_t readRgb(ByteReader& r) {
    // Components are 16 bits wide and the high byte is kept: 0xDD6B becomes 0xDD. Declarators in
    // one declaration run left to right, so the channels are read in stored order.
    const unsigned red = r.u16() >> 8, green = r.u16() >> 8, blue = r.u16() >> 8;
    return red << 16 | green << 8 | blue;
}

Pattern readPattern(ByteReader& r) {
    Pattern p;
    std::string_view b = r.bytes(8, "a pattern");
    // After a failed read the pattern stays all zero; the caller finds the failure through the
    // reader.
    if (r.ok()) std::copy(b.begin(), b.end(), p.bits.begin());
    return p;
}

// BkPixPat, PnPixPat, FillPixPat: an old pattern, then a colour pattern's
// pixel image or a dither colour. False when damaged.
bool readPixPat(ByteReader& r, Pattern& out) {
    // Type 2 holds one colour, kept as a 1x1 tile, and type 1 an image. With other types nothing
    // more is read and the one-bit pattern stands. Assigning out drops the pixels of the pattern
    // it replaces.
    const unsigned type = r.u16();
    out = readPattern(r);
    if (type == 2) {
        const uint32_t rgb = readRgb(r);
        out.pixels.assign(1, rgb), out.pw = out.ph = 1;
        return r.ok();
    }
    if (type != 1) return r.ok();
    PixMapInfo pm;
    Palette pal{};
    // The order matters: the colour table directly follows the pixel map, and just the depths up
    // to 8 bits have one.
    if (!ReadPixMap(r, pm) || !pm.isPixMap || (pm.pixelSize <= 8 && !ReadColorTable(r, pal))) return false;
    PixelRows rows(r, pm, true, pal);
    if (!rows.valid()) return false;
    // A colour pattern's image is small; a larger one keeps its one-bit form.
    const bool keep = rows.width() <= 64 && rows.height() <= 64;
    std::vector<uint32_t> px;
    for (int y = 0; y < rows.height(); ++y) {
        // Rows of an image too large to keep are still stepped through, or the next opcode would
        // be looked for inside the image.
        if (!rows.next(keep)) return false;
        for (int x = 0; keep && x < rows.width(); ++x) px.push_back(rows.pixel(x));
    }
    if (keep) out.pixels = std::move(px), out.pw = rows.width(), out.ph = rows.height();
    return true;
}

// The last shapes, for the "same" opcodes.
struct LastShapes {
    // Shared by rectangles, round rectangles, ovals and arcs, so a "same" oval can reuse the box a
    // rectangle left.
    QdRect rect;
    std::vector<std::pair<int, int>> poly;
    QdRect polyBox;
    // Kept undecoded and read again at each use through region().
    std::string region;  // the region record as stored
};

// Carries what outlives a single opcode: the last shapes, the QuickTime area and the pending
// highlight. It shares the reader with DecodePict's loop, so play() must leave the reader just
// after the opcode's data whenever it returns Whole.
class Player {
public:
    Player(ByteReader& r, Canvas& cv, bool v1) : r_(r), cv_(cv), v1_(v1) {}

    // Plays one opcode. Whole, or why not.
    Drawn play(unsigned op);
    // Lets DecodePict tell a damaged picture with something to show from one to refuse.
    bool drew = false;

private:
    void verb(int v, const Coverage& inside, const Coverage* frame);
    bool shape(unsigned op);
    bool text(unsigned op);
    Drawn bits(unsigned op);
    bool region(std::string_view rec, Coverage& out, QdRect* box = nullptr);

    ByteReader& r_;
    Canvas& cv_;
    bool v1_;
    LastShapes last_;
    // Where a QuickTime image was drawn: the one-bit stand-ins that follow
    // it for players without QuickTime are not drawn over it.
    std::optional<Canvas::PixRect> qtDst_;
    bool hiliteNext_ = false;
};

// Frame (0), paint (1), erase (2), invert (3), fill (4); 5 to 7 draw nothing.
void Player::verb(int v, const Coverage& inside, const Coverage* frame) {
    auto& st = cv_.st;
    switch (v) {
    // Framing uses the outline, which callers may pass as null for the other verbs.
    case 0: if (frame) cv_.paint(*frame, st.penPat, st.penMode); break;
    case 1: cv_.paint(inside, st.penPat, st.penMode); break;
    // Erasing and filling copy their pattern whatever the pen mode is; the pen's mode counts for
    // framing and painting.
    case 2: cv_.paint(inside, st.bkPat, PatCopy); break;
    case 3:
        // After HiliteMode, inverting swaps the background and hilite colours.
        if (hiliteNext_) cv_.paint(inside, Pattern::Solid(true), Hilite);
        else cv_.invert(inside);
        break;
    case 4: cv_.paint(inside, st.fillPat, PatCopy); break;
    default: break;
    }
}

bool Player::region(std::string_view rec, Coverage& out, QdRect* box) {
    ByteReader rr(rec, "a region");
    // ReadRegion expects the size word to have been read already, so it is taken off the stored
    // record first.
    const unsigned size = rr.u16();
    return ReadRegion(rr, size, cv_, out, box);
}

bool Player::shape(unsigned op) {
    // The opcode spells out the work: the high digit is the kind, bit 3 "same" and the low three
    // bits the verb. 0x59 is kind 0x50 (oval), same box, verb 1 (paint).
    const int v = int(op & 7);
    const bool same = (op & 8) != 0;
    const unsigned kind = op & 0xF0;
    auto& st = cv_.st;
    if (kind == 0x70 || kind == 0x80) {
        if (!same) {
            const size_t start = r_.pos();
            const unsigned size = r_.u16();
            // The size counts its own 2 bytes and the 8 of the bounding rectangle, so less than 10
            // cannot be a record.
            if (size < 10) return false;
            // Goes back over the size word, so the record is kept with it; both later readers of
            // the record count on finding it there.
            r_.seek(start);
            std::string_view rec = r_.bytes(size, "a shape");
            if (!r_.ok()) return false;
            if (kind == 0x80) {
                last_.region.assign(rec);
            } else {
                ByteReader pr(rec);
                pr.skip(2);
                last_.polyBox = readRect(pr);
                last_.poly.clear();
                while (pr.remaining() >= 4) {
                    // Points are stored v first but kept as (h, v), the order PolyCoverage takes.
                    // Fewer than 4 bytes left over at the end are ignored.
                    const int pv = pr.s16(), ph = pr.s16();
                    last_.poly.emplace_back(ph, pv);
                }
            }
        }
        // Tested after the record is stored: verbs 5 to 7 draw nothing, but a later "same" opcode
        // may use their shape.
        if (v > 4) return true;
        if (kind == 0x70) {
            if (v == 0) {
                Coverage f = PolyCoverage(cv_, last_.poly, last_.polyBox, true);
                verb(0, f, &f);
            } else {
                verb(v, PolyCoverage(cv_, last_.poly, last_.polyBox, false), nullptr);
            }
            return true;
        }
        Coverage rg;
        // A "same" opcode before any region has an empty record; rg then stays empty and nothing
        // is painted.
        if (!last_.region.empty() && !region(last_.region, rg)) return false;
        if (v == 0) {
            Coverage f = FrameOf(cv_, rg);
            verb(0, f, &f);
        } else {
            verb(v, rg, nullptr);
        }
        return true;
    }
    int start = 0, arc = 0;
    if (!same) last_.rect = readRect(r_);
    // The angles are read for "same" arcs as well, since LastShapes keeps just the box.
    if (kind == 0x60) start = r_.s16(), arc = r_.s16();
    if (!r_.ok()) return false;
    if (v > 4) return true;
    const QdRect& q = last_.rect;
    Coverage inside, frame;
    switch (kind) {
    case 0x30:
        if (v == 0) frame = RectCoverage(cv_, q, true); else inside = RectCoverage(cv_, q, false);
        break;
    case 0x40:
        if (v == 0) frame = RoundRectCoverage(cv_, q, st.ovalW, st.ovalH, true);
        else inside = RoundRectCoverage(cv_, q, st.ovalW, st.ovalH, false);
        break;
    case 0x50:
        if (v == 0) frame = OvalCoverage(cv_, q, true); else inside = OvalCoverage(cv_, q, false);
        break;
    default:
        if (v == 0) frame = ArcCoverage(cv_, q, start, arc, true); else inside = ArcCoverage(cv_, q, start, arc, false);
        break;
    }
    // One of the two coverages was made above, chosen by v, and verb() paints that one.
    verb(v, inside, &frame);
    return true;
}

bool Player::text(unsigned op) {
    auto& st = cv_.st;
    if (op == 0x28) {
        // Vertical comes first in the data. This form sets the position outright, while the other
        // three add to it.
        st.textY = r_.s16();
        st.textX = r_.s16();
    } else if (op == 0x29) {
        // The offset is an unsigned byte, 0 to 255, counted from where the previous text started:
        // the advance DrawText returns is not added here.
        st.textX += int(r_.u8());
    } else if (op == 0x2A) {
        st.textY += int(r_.u8());
    } else {
        st.textX += int(r_.u8());
        st.textY += int(r_.u8());
    }
    std::string_view s = r_.pstring("a text");
    if (!r_.ok()) return false;
    if (qtDst_) {
        // "QuickTime is needed" and the like, under a drawn image.
        const int64_t x = cv_.pixX(st.textX), y = cv_.pixY(st.textY);
        // The text's bytes have been read by now, so leaving it out still counts as done.
        if (x >= qtDst_->left && x < qtDst_->right && y >= qtDst_->top && y < qtDst_->bottom) return true;
    }
    DrawText(cv_, st.textX, st.textY, s);
    return true;
}

// BitsRect, BitsRgn, PackBitsRect, PackBitsRgn, DirectBitsRect, DirectBitsRgn.
Drawn Player::bits(unsigned op) {
    // The order of reads below is the record's layout: pixel map, colour table for indexed images,
    // two rectangles, mode, mask region, then rows. Moving one would make the rest read the wrong
    // bytes.
    const bool direct = op == OpDirectBitsRect || op == OpDirectBitsRgn;
    const bool packed = op != OpBitsRect && op != OpBitsRgn;
    const bool hasRegion = op == OpBitsRgn || op == OpPackBitsRgn || op == OpDirectBitsRgn;
    if (direct) r_.skip(4);  // baseAddr
    PixMapInfo pm;
    if (!ReadPixMap(r_, pm)) return Drawn::Unreadable;
    Palette pal = BitMapPalette();
    if (direct) {
        // Direct images hold colours in the pixels, 16 bits or more; the indexed opcodes take up
        // to 8 bits and need a table.
        if (!pm.isPixMap || pm.pixelSize < 16) return Drawn::Unreadable;
    } else if (pm.isPixMap) {
        if (pm.pixelSize > 8 || !ReadColorTable(r_, pal)) return Drawn::Unreadable;
    }
    if (!pm.isPixMap) {
        // A BitMap draws in the foreground and background colours.
        pal[0] = cv_.st.bk;
        // Bit 1 of a BitMap is the foreground, so the colours set at this moment are the ones
        // used, whatever changes later.
        pal[1] = cv_.st.fg;
    }
    const QdRect src = readRect(r_), dst = readRect(r_);
    const int mode = r_.u16();
    Coverage mask;
    bool masked = false;
    if (hasRegion) {
        const unsigned n = r_.u16();
        if (n < 10 || !ReadRegion(r_, n, cv_, mask)) return Drawn::Unreadable;
        masked = true;
    }
    PixelRows rows(r_, pm, packed, pal);
    if (!r_.ok() || !rows.valid()) return Drawn::Unreadable;
    if (qtDst_) {
        const Canvas::PixRect d = cv_.pixRect(dst);
        // Allows one pixel of slack on each side: after a QuickTime image over 0 to 100, an image
        // reaching 101 is still left out, one reaching 102 is drawn.
        if (d.left >= qtDst_->left - 1 && d.top >= qtDst_->top - 1 && d.right <= qtDst_->right + 1 &&
            d.bottom <= qtDst_->bottom + 1) {
            mask = Coverage{};  // an empty mask: read the rows, draw none
            masked = true;
        }
    }
    // Set before the rows are read, so an image cut short part way is kept and not refused.
    drew = true;
    // A null mask means no mask, while an empty one hides the whole image.
    return cv_.drawImage(rows, pm.bounds, src, dst, mode, masked ? &mask : nullptr) ? Drawn::Whole : Drawn::CutShort;
}

Drawn Player::play(unsigned op) {
    auto& st = cv_.st;
    // An opcode may read past the end without noticing, so the reader's own state is checked as
    // well as the result.
    const auto done = [&](bool ok) { return ok && r_.ok() ? Drawn::Whole : Drawn::CutShort; };
    // HiliteMode lasts for the next drawing only.
    struct Reset {
        bool& flag;
        bool keep;
        // Runs on each return from play(), after the drawing has used the flag. Opcodes outside
        // the list below clear it even if they draw nothing; those in the list may stand between
        // HiliteMode and its drawing.
        ~Reset() { if (!keep) flag = false; }
    } reset{hiliteNext_, op == 0x1C || op == 0x1D || op == 0x1E || op == 0xA0 || op == 0xA1 || op == 0};
    // Leaves 0x90, 0x91 and 0x98 to 0x9B; the six between fall through to the default case, which
    // skips their data.
    if (in(op, 0x90, 0x9B) && op != 0x92 && op != 0x93 && op != 0x94 && op != 0x95 && op != 0x96 && op != 0x97)
        return bits(op);
    if (in(op, 0x30, 0x8F)) {
        const Drawn d = done(shape(op));
        drew = drew || d == Drawn::Whole;
        return d;
    }
    if (in(op, 0x28, 0x2B)) {
        const Drawn d = done(text(op));
        drew = drew || d == Drawn::Whole;
        return d;
    }
    switch (op) {
    case OpClip: {
        const unsigned size = r_.u16();
        // A size of 10 is the size word and the rectangle with nothing after, so the region is
        // that rectangle and needs no scan data.
        if (size == 10) {
            const QdRect box = readRect(r_);
            if (!r_.ok()) return Drawn::CutShort;
            cv_.setClipRect(cv_.pixRect(box));
            return Drawn::Whole;
        }
        Coverage c;
        if (!ReadRegion(r_, size, cv_, c)) return Drawn::CutShort;
        cv_.setClip(std::move(c));
        return Drawn::Whole;
    }
    case 0x02: st.bkPat = readPattern(r_); break;
    case 0x09: st.penPat = readPattern(r_); break;
    case 0x0A: st.fillPat = readPattern(r_); break;
    case 0x12: return done(readPixPat(r_, st.bkPat));
    case 0x13: return done(readPixPat(r_, st.penPat));
    case 0x14: return done(readPixPat(r_, st.fillPat));
    case 0x03: st.txFont = r_.u16(); break;
    case 0x04: st.txFace = int(r_.u8()); break;
    case 0x05: st.txMode = r_.u16(); break;
    // Sizes come height first, and the comma keeps the two reads in that order.
    case 0x07: st.penH = r_.s16(), st.penW = r_.s16(); break;
    case 0x08: st.penMode = r_.u16(); break;
    case 0x0B: st.ovalH = r_.s16(), st.ovalW = r_.s16(); break;
    // Moves add up: 10 and then 5 leave an origin of 15. Here the horizontal part comes first.
    case 0x0C: st.originX += r_.s16(), st.originY += r_.s16(); break;
    case 0x0D: st.txSize = r_.u16(); break;
    case 0x10: {  // TxRatio: numerator, denominator (v, h each)
        const int nv = r_.s16(), nh = r_.s16(), dv = r_.s16(), dh = r_.s16();
        // A ratio QuickDraw could not draw either leaves the text as it is.
        auto ratio = [](int n, int d) { return n > 0 && d > 0 && n <= 64 * d && d <= 64 * n ? double(n) / d : 1.0; };
        // 3 over 2 gives 1.5; a zero or negative term, or 65 over 1, gives 1.0.
        st.ratioX = ratio(nh, dh), st.ratioY = ratio(nv, dv);
        break;
    }
    case 0x2C: {  // FontName: the family name of a font number
        const size_t start = r_.pos();
        const unsigned length = r_.u16();
        const int number = r_.u16();
        std::string_view name = r_.pstring("a font name");
        // The end comes from the record's length word and not from the name's own length, so bytes
        // after the name are passed over too.
        r_.seek(start + 2 + length, "a font name");
        if (!r_.ok()) return Drawn::CutShort;
        // Caps the table at 1,024 numbers; one already in it can still be renamed.
        if (st.fontNames.size() < 1024 || st.fontNames.count(number)) st.fontNames[number] = std::string(name);
        break;
    }
    case 0x0E: st.fg = oldColour(r_.u32()); break;
    case 0x0F: st.bk = oldColour(r_.u32()); break;
    case 0x1A: st.fg = readRgb(r_); break;
    case 0x1B: st.bk = readRgb(r_); break;
    case 0x1C: hiliteNext_ = true; break;
    case 0x1D: st.hilite = readRgb(r_); break;
    case 0x1E: st.hilite = kDefaultHilite; break;
    case 0x1F: st.op = readRgb(r_); break;
    case 0x20: {  // Line: from, to
        const int y0 = r_.s16(), x0 = r_.s16(), y1 = r_.s16(), x1 = r_.s16();
        if (!r_.ok()) return Drawn::CutShort;
        cv_.paint(LineCoverage(cv_, x0, y0, x1, y1), st.penPat, st.penMode);
        // The pen ends at the line's far end, where LineFrom and ShortLineFrom start.
        st.penX = x1, st.penY = y1, drew = true;
        break;
    }
    case 0x21: {  // LineFrom: to
        const int y1 = r_.s16(), x1 = r_.s16();
        if (!r_.ok()) return Drawn::CutShort;
        cv_.paint(LineCoverage(cv_, st.penX, st.penY, x1, y1), st.penPat, st.penMode);
        st.penX = x1, st.penY = y1, drew = true;
        break;
    }
    case 0x22: {  // ShortLine: from, dh, dv
        const int y0 = r_.s16(), x0 = r_.s16();
        // Offsets are signed bytes: 0xFE is -2, a step left or up.
        const int dh = int8_t(r_.u8()), dv = int8_t(r_.u8());
        if (!r_.ok()) return Drawn::CutShort;
        cv_.paint(LineCoverage(cv_, x0, y0, x0 + dh, y0 + dv), st.penPat, st.penMode);
        st.penX = x0 + dh, st.penY = y0 + dv, drew = true;
        break;
    }
    case 0x23: {  // ShortLineFrom: dh, dv
        const int dh = int8_t(r_.u8()), dv = int8_t(r_.u8());
        if (!r_.ok()) return Drawn::CutShort;
        cv_.paint(LineCoverage(cv_, st.penX, st.penY, st.penX + dh, st.penY + dv), st.penPat, st.penMode);
        st.penX += dh, st.penY += dv, drew = true;
        break;
    }
    case 0x8200: {
        Canvas::PixRect d{};
        std::string why;
        const size_t before = r_.pos();
        if (DrawQuickTime(r_, cv_, why, d)) qtDst_ = d, drew = true;
        // An image that could not be drawn is no error as long as its data was passed. If the
        // reader did not move, the image's bytes would be taken for opcodes, so the picture stops
        // here.
        if (!r_.ok() || r_.pos() == before) return Drawn::CutShort;
        return Drawn::Whole;
    }
    default:
        return SkipOpcodeData(r_, op, v1_) ? Drawn::Whole : Drawn::CutShort;
    }
    // Opcodes that break out of the switch store what they read unchecked; a failed read is caught
    // here and ends the picture.
    return done(true);
}

// The extended version 2 header gives the coordinates at the picture's own
// resolution; the frame is at 72 dpi.
void readHeader(ByteReader& r, Canvas& canvas) {
    // Both forms take 24 bytes in all: 2 + 22, or 2 + 10 + 8 + 4 when the version is -2.
    const int version = r.s16();
    if (version != -2) {
        r.skip(22);
        return;
    }
    r.skip(2 + 4 + 4);  // reserved, hRes, vRes
    QdRect src = readRect(r);
    r.skip(4);
    // With a frame 72 wide and a space 300 wide, coordinate 150 then lands on pixel 36.
    if (r.ok()) canvas.setSpace(src);
}

}  // namespace

int64_t PictFramePixels(std::string_view data) {
    ByteReader r(data, "the picture");
    r.skip(2);
    const QdRect frame = readRect(r);
    // These tests mirror DecodePict's frame tests and must change together with them. The version
    // opcode is not looked at, so a count above 0 does not promise that decoding succeeds.
    if (!r.ok() || r.remaining() < 2) return 0;
    const int64_t w = frame.width(), h = frame.height();
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || w * h > pixelBudget(data.size())) return 0;
    return w * h;
}

Decoded<Picture> DecodePict(std::string_view data) {
    ByteReader r(data, "the picture");
    r.skip(2);  // picture size: only its low 16 bits, so not to be trusted
    const QdRect frame = readRect(r);
    // Leaves at least 12 bytes, which the reads of data[10] and data[11] below depend on.
    if (!r.ok() || r.remaining() < 2) return Refuse("the picture data is shorter than its header");
    const int w = frame.width(), h = frame.height();
    if (w <= 0 || h <= 0) return Refuse("the picture frame is empty");
    if (w > kMaxSide || h > kMaxSide)
        return Refuse("the picture frame is " + std::to_string(w) + "x" + std::to_string(h) +
                      " pixels; a side may be at most " + std::to_string(kMaxSide));
    if (int64_t(w) * h > pixelBudget(data.size()))
        return Refuse("the picture frame is " + std::to_string(w) + "x" + std::to_string(h) +
                      " pixels, more than its " + std::to_string(data.size()) + " bytes can hold");

    // Looks at the bytes without moving the reader, so the loop meets the version opcode first and
    // play() passes over it like others it has no case for.
    const bool v1 = uint8_t(data[10]) == 0x11 && uint8_t(data[11]) == 0x01;
    // The length is given because the text starts with a zero byte, which would otherwise end it
    // at once. Data of 12 or 13 bytes yields a shorter piece and is refused.
    if (!v1 && data.substr(10, 4) != std::string_view("\x00\x11\x02\xFF", 4))
        return Refuse("the picture has no version opcode");

    // The pixels are allocated here, after the frame has passed the limits.
    Canvas canvas(frame);
    Player player(r, canvas, v1);
    bool ended = false;
    std::string stopped = "the picture ends without an end opcode";
    while (!canvas.exhausted()) {
        // Version 2 opcodes start at even offsets, so the padding byte after data of odd length is
        // stepped over.
        if (!v1) r.alignEven();
        // Running out of data without an end opcode is accepted when something was drawn.
        if (r.remaining() < (v1 ? 1u : 2u)) break;
        const unsigned op = v1 ? r.u8() : r.u16();
        if (op == OpEndPic) {
            ended = true;
            break;
        }
        if (op == OpHeader && !v1) {
            readHeader(r, canvas);
            continue;
        }
        // An opcode cut short keeps what was drawn before it; an image we
        // cannot read at all ends the picture.
        const Drawn d = player.play(op);
        if (d != Drawn::Whole) {
            stopped = opcodeName(op, v1) + (d == Drawn::Unreadable && r.ok() ? " holds an image that cannot be read"
                                                                              : " runs past the end of the picture");
            break;
        }
    }
    // A picture that ended properly is returned even if nothing was drawn, as a white frame; one
    // that stopped early is returned with what it has, and refused if that is nothing.
    if (!player.drew && !ended) return Refuse(stopped);
    return canvas.take();
}

}  // namespace kl
