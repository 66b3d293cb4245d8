/*
 * Finds a movie's resource fork and turns its movie resource into an atom that can stand before
 * the data fork. AppleDoubleResourceFork gives the fork, ForkResource takes one resource out of
 * it, and MovieAtomBeforeData makes a string of that with the chunk offsets moved. The first two
 * return views into the caller's bytes, so those bytes must outlive the results. Numbers are
 * big-endian throughout, and damaged input comes back as a refusal with its reason.
 */
#include "formats/movie/AppleDouble.h"

#include <cstdint>

#include "formats/io/ByteReader.h"

namespace kl {

namespace {

constexpr uint32_t kAppleSingle = 0x00051600, kAppleDouble = 0x00051607;
constexpr uint32_t kResourceForkEntry = 2;
// Deeper nests than any movie has are damage, not a movie.
constexpr int kMaxAtomDepth = 16;

// Needs at + 4 <= s.size(), which is left to the caller. Each byte goes through uint8_t because
// char may be signed, and a byte of 0x80 or more would otherwise spread ones over the higher bits.
uint32_t Be32(const std::string& s, size_t at) {
    return uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 | uint32_t(uint8_t(s[at + 2])) << 8 |
           uint32_t(uint8_t(s[at + 3]));
}
void PutBe32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + size_t(i)] = char(v >> (24 - 8 * i));
}
uint64_t Be64(const std::string& s, size_t at) { return uint64_t(Be32(s, at)) << 32 | Be32(s, at + 4); }
void PutBe64(std::string& s, size_t at, uint64_t v) {
    PutBe32(s, at, uint32_t(v >> 32));
    PutBe32(s, at + 4, uint32_t(v));
}

// Adds `by` to the chunk offsets of the atoms inside s[from, to).
bool ShiftOffsets(std::string& s, size_t from, size_t to, uint64_t by, int depth) {
    if (depth > kMaxAtomDepth) return false;
    // Walks the atoms one after another and goes down only into the four containers that lead to
    // the offset tables; other atoms are stepped over. On false some offsets may already be
    // changed, so the caller must drop the string.
    size_t at = from;
    while (at + 8 <= to) {
        uint64_t size = Be32(s, at);
        size_t header = 8;
        // A size of 1 means that the real size follows the type as 64 bits, which makes the header
        // 16 bytes; a size of 0 means that the atom runs to the end of its parent.
        if (size == 1) {
            if (at + 16 > to) return false;
            size = Be64(s, at + 8);
            header = 16;
        } else if (size == 0) {
            size = to - at;
        }
        // Compared with what is left, not added to at, so a huge 64-bit size cannot wrap round. A
        // size below the header would let the walk stand still or go back.
        if (size < header || size > to - at) return false;
        const std::string type = s.substr(at + 4, 4);
        const size_t body = at + header, end = at + size_t(size);
        if (type == "trak" || type == "mdia" || type == "minf" || type == "stbl") {
            if (!ShiftOffsets(s, body, end, by, depth + 1)) return false;
        } else if (type == "stco" || type == "co64") {
            // stco holds 32-bit offsets and co64 holds 64-bit ones. In both, four bytes of version
            // and flags and a 32-bit count come before the entries.
            const size_t width = type == "stco" ? 4 : 8;
            if (body + 8 > end) return false;
            const uint64_t count = Be32(s, body + 4);
            // The count must fit the atom: an stco atom of 24 bytes has 24 - 8 - 8 = 8 bytes of
            // entries, so a count above 2 is damage.
            if (count > (end - body - 8) / width) return false;
            for (uint64_t i = 0; i < count; ++i) {
                const size_t e = body + 8 + size_t(i) * width;
                if (width == 4) {
                    const uint64_t v = uint64_t(Be32(s, e)) + by;
                    // A moved offset that no longer fits in 32 bits refuses the movie, as the
                    // table cannot be widened in place.
                    if (v > UINT32_MAX) return false;
                    PutBe32(s, e, uint32_t(v));
                } else {
                    PutBe64(s, e, Be64(s, e) + by);
                }
            }
        }
        at = end;
    }
    return true;
}

}  // namespace

Decoded<std::string_view> AppleDoubleResourceFork(std::string_view file) {
    ByteReader r(file, "the AppleDouble file");
    const uint32_t magic = r.u32("the magic number");
    if (r.ok() && magic != kAppleDouble && magic != kAppleSingle) return Refuse("not an AppleDouble file");
    // The version and the filler, 20 bytes, lie between the magic number and the entry count;
    // after the count come entries of 12 bytes each.
    r.skip(4 + 16, "the header");
    const uint32_t entries = r.u16("the entry count");
    for (uint32_t i = 0; i < entries && r.ok(); ++i) {
        const uint32_t id = r.u32("an entry"), offset = r.u32("an entry"), length = r.u32("an entry");
        if (!r.ok()) break;
        if (id != kResourceForkEntry) continue;
        // The offset is tested first, so that the subtraction in the second test cannot go below
        // zero.
        if (offset > file.size() || length > file.size() - offset)
            return Refuse("the resource fork runs past the end of the AppleDouble file");
        return file.substr(offset, length);
    }
    if (!r.ok()) return Refuse(r.problem());
    return Refuse("the AppleDouble file holds no resource fork");
}

Decoded<std::string_view> ForkResource(std::string_view fork, std::string_view type) {
    ByteReader r(fork, "the resource fork");
    const uint32_t dataOffset = r.u32("the fork header"), mapOffset = r.u32("the fork header");
    r.seek(mapOffset, "the resource map");
    r.skip(24, "the resource map");
    // The type list's offset counts from the start of the map, and each reference list's offset
    // below counts from the start of the type list.
    const uint32_t typeList = mapOffset + r.u16("the resource map");
    r.seek(typeList, "the type list");
    // The fork stores its counts less one, so a stored 0 means one type.
    const uint32_t types = r.u16("the type list") + 1;
    for (uint32_t t = 0; t < types && r.ok(); ++t) {
        const std::string_view code = r.bytes(4, "the type list");
        const uint32_t count = r.u16("the type list") + 1;
        const uint32_t refs = typeList + r.u16("the type list");
        if (!r.ok() || code != type) continue;
        ByteReader ref(fork, "the resource fork");
        ref.seek(refs, "the reference list");
        ref.skip(4, "the reference list");  // the ID and the name's offset
        // The top byte holds the resource's attributes and only the lower 24 bits are the offset:
        // 0x20000100 gives 0x100, counted from the start of the resource data.
        const uint32_t at = dataOffset + (ref.u32("the reference list") & 0xFFFFFF);
        (void)count;  // the first resource of the type is the movie's
        ref.seek(at, "the resource data");
        const std::string_view data = ref.longBlock("the resource data");
        if (!ref.ok()) return Refuse(ref.problem());
        return data;
    }
    if (!r.ok()) return Refuse(r.problem());
    return Refuse("the resource fork holds no '" + std::string(type) + "' resource");
}

// Steps from atom to atom by their sizes: with an atom of 20 bytes and one of 1000 before it,
// 'moov' is found at 1020. The type is looked at before the size is judged.
bool HasMovieAtom(std::string_view movie) {
    uint64_t at = 0;
    while (at + 8 <= movie.size()) {
        const std::string head(movie.substr(size_t(at), 16 <= movie.size() - at ? 16 : 8));
        uint64_t size = Be32(head, 0);
        if (size == 1 && head.size() >= 16) size = Be64(head, 8);
        else if (size == 0) size = movie.size() - at;
        if (head.compare(4, 4, "moov") == 0) return true;
        // An atom that claims more than the file holds ends the search
        // (a 64-bit size must not wrap the position round).
        if (size < 8 || size > movie.size() - at) return false;
        at += size;
    }
    return false;
}

Decoded<std::string> MovieAtomBeforeData(std::string_view moovResource) {
    std::string atom;
    // The resource holds the movie atom whole; some writers left out its header.
    if (moovResource.size() >= 8 && moovResource.substr(4, 4) == "moov" &&
        Be32(std::string(moovResource.substr(0, 4)), 0) == moovResource.size()) {
        atom = std::string(moovResource);
    } else {
        // Leaves room for the 8 header bytes, so that the sum below still fits the 32-bit size
        // field.
        if (moovResource.size() > UINT32_MAX - 8) return Refuse("the movie resource is too large");
        atom.assign(8, '\0');
        PutBe32(atom, 0, uint32_t(moovResource.size() + 8));
        atom.replace(4, 4, "moov");
        atom += moovResource;
    }
    // The walk starts at 8, inside the movie atom. A resource of 1000 bytes without a header
    // becomes an atom of 1008, and a chunk offset of 40 becomes 1048, the same byte once the atom
    // stands before the data fork.
    if (!ShiftOffsets(atom, 8, atom.size(), atom.size(), 0))
        return Refuse("the movie resource's atoms are damaged");
    return atom;
}

// "films/a.mov" gives "films/._a.mov", and a bare "a.mov" gives "._a.mov".
std::string AppleDoublePath(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return "._" + path;
    return path.substr(0, slash + 1) + "._" + path.substr(slash + 1);
}

// "films/a.mov" gives "films/__MACOSX/._a.mov": the extra folder is looked for beside the movie.
std::string MacOsxAppleDoublePath(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return "__MACOSX/._" + path;
    return path.substr(0, slash + 1) + "__MACOSX/._" + path.substr(slash + 1);
}

}  // namespace kl
