// The one bounds-checked reader of every binary format: big-endian (and a few
// little-endian) numbers and byte runs, each read under the name of the item
// it is, so that an error can say what did not fit and where.
//
// Two ways to stop at the end of the bytes:
//   Stop  (codecs): the reader fails (ok() turns false) and gives zeros and
//         empty runs from then on, so a decoder can read a whole record and
//         test once; problem() then names the first item that did not fit.
//   Throw (the data file): the first item that does not fit raises DataError.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kl {

// Damaged bytes. where names the place ("card 3, button 2"), problem what was
// wrong there ("the script runs past the end of the record").
struct DataError : std::runtime_error {
    DataError(std::string where, std::string problem);
    std::string where, problem;
    // The same error inside an enclosing place: "card 3" + ", " + where.
    DataError within(const std::string& outer) const;
    // The text of the fatal alert for a damaged game data file.
    std::string message() const;
};

class ByteReader {
public:
    enum class OnShort { Stop, Throw };

    // whole names the bytes in errors ("the picture", "the record", "the file").
    explicit ByteReader(std::string_view data, std::string whole = "the data", OnShort mode = OnShort::Stop)
        : d_(data), whole_(std::move(whole)), mode_(mode) {}

    bool ok() const { return ok_; }
    size_t pos() const { return pos_; }
    size_t size() const { return d_.size(); }
    size_t remaining() const { return ok_ ? d_.size() - pos_ : 0; }
    bool atEnd() const { return remaining() == 0; }

    // The place being read, for errors (Throw mode names it in DataError).
    void setWhere(std::string where) { where_ = std::move(where); }
    const std::string& where() const { return where_; }
    // The first item that did not fit: "the colour table runs past the end
    // of the picture". Empty while ok().
    const std::string& problem() const { return problem_; }

    // Marks the reader failed with a problem of the caller's wording (a
    // value no decoder could accept). Throws in Throw mode.
    void fail(std::string problem);
    // True when n more bytes are there; otherwise the reader fails on item.
    bool need(size_t n, std::string_view item = {}) {
        if (ok_ && n <= d_.size() - pos_) return true;
        shortOf(item);
        return false;
    }
    void skip(size_t n, std::string_view item = {}) {
        if (need(n, item)) pos_ += n;
    }
    void seek(size_t p, std::string_view item = {}) {
        if (p > d_.size()) shortOf(item);
        else if (ok_) pos_ = p;
    }
    // Moves to the next even position (word alignment), if there is one.
    void alignEven() {
        if (ok_ && (pos_ & 1) && pos_ < d_.size()) ++pos_;
    }

    uint32_t u8(std::string_view item = {}) { return number(1, item); }
    uint32_t u16(std::string_view item = {}) { return number(2, item); }
    uint32_t u24(std::string_view item = {}) { return number(3, item); }
    uint32_t u32(std::string_view item = {}) { return number(4, item); }
    int16_t s16(std::string_view item = {}) { return int16_t(uint16_t(number(2, item))); }
    uint16_t u16le(std::string_view item = {}) {
        if (!need(2, item)) return 0;
        uint16_t v = uint16_t(uint8_t(d_[pos_]) | uint8_t(d_[pos_ + 1]) << 8);
        pos_ += 2;
        return v;
    }
    uint32_t u32le(std::string_view item = {}) {
        if (!need(4, item)) return 0;
        uint32_t lo = u16le();
        return lo | uint32_t(u16le()) << 16;
    }
    // The next n bytes (empty, and the reader failed, when they are not all there).
    std::string_view bytes(size_t n, std::string_view item = {}) {
        if (!need(n, item)) return {};
        std::string_view v = d_.substr(pos_, n);
        pos_ += n;
        return v;
    }
    // One length byte, then that many bytes.
    std::string_view pstring(std::string_view item) { return bytes(u8(item), item); }
    // A 32-bit length, then that many bytes.
    std::string_view longBlock(std::string_view item) { return bytes(u32(item), item); }
    // Everything not read yet.
    std::string_view rest() {
        std::string_view v = d_.substr(ok_ ? pos_ : d_.size());
        pos_ = d_.size();
        return v;
    }

    // Record fields that start at or after the end of a shorter record read
    // as 0 (the records of older files stop early); a field cut in the middle
    // is damage.
    uint32_t optU8(std::string_view item) { return atEnd() ? 0 : u8(item); }
    uint32_t optU16(std::string_view item) { return atEnd() ? 0 : u16(item); }
    uint32_t optU24(std::string_view item) { return atEnd() ? 0 : u24(item); }

private:
    uint32_t number(size_t n, std::string_view item) {
        if (!need(n, item)) return 0;
        uint32_t v = 0;
        for (size_t i = 0; i < n; ++i) v = (v << 8) | uint8_t(d_[pos_ + i]);
        pos_ += n;
        return v;
    }
    void shortOf(std::string_view item);

    std::string_view d_;
    size_t pos_ = 0;
    bool ok_ = true;
    std::string whole_, where_, problem_;
    OnShort mode_;
};

}  // namespace kl
