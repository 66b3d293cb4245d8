// Bounds-checked reading and writing of binary formats. A reader that runs
// past its end stops (ok() turns false) and gives zeros from then on, so a
// decoder can read a whole record and test once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kl {

class ByteReader {
public:
    explicit ByteReader(std::string_view data) : d_(data) {}

    bool ok() const { return ok_; }
    size_t pos() const { return pos_; }
    size_t size() const { return d_.size(); }
    size_t remaining() const { return ok_ ? d_.size() - pos_ : 0; }
    bool atEnd() const { return remaining() == 0; }
    // Marks the reader failed, e.g. on a value no decoder could accept.
    void fail() { ok_ = false; }

    // True when n more bytes are there; otherwise the reader fails.
    bool need(size_t n) {
        if (!ok_ || n > d_.size() - pos_) ok_ = false;
        return ok_;
    }
    void skip(size_t n) {
        if (need(n)) pos_ += n;
    }
    void seek(size_t p) {
        if (p > d_.size()) ok_ = false;
        else if (ok_) pos_ = p;
    }
    // Moves to the next even position (word alignment), if there is one.
    void alignEven() {
        if (ok_ && (pos_ & 1) && pos_ < d_.size()) ++pos_;
    }

    uint8_t u8() { return need(1) ? uint8_t(d_[pos_++]) : 0; }
    uint16_t u16() {
        if (!need(2)) return 0;
        uint16_t v = uint16_t(uint8_t(d_[pos_]) << 8 | uint8_t(d_[pos_ + 1]));
        pos_ += 2;
        return v;
    }
    int16_t s16() { return int16_t(u16()); }
    uint32_t u32() {
        uint32_t hi = u16();
        return hi << 16 | u16();
    }
    uint16_t u16le() {
        if (!need(2)) return 0;
        uint16_t v = uint16_t(uint8_t(d_[pos_]) | uint8_t(d_[pos_ + 1]) << 8);
        pos_ += 2;
        return v;
    }
    uint32_t u32le() {
        uint32_t lo = u16le();
        return lo | uint32_t(u16le()) << 16;
    }
    // The next n bytes (empty and failed when they are not all there).
    std::string_view bytes(size_t n) {
        if (!need(n)) return {};
        std::string_view v = d_.substr(pos_, n);
        pos_ += n;
        return v;
    }

private:
    std::string_view d_;
    size_t pos_ = 0;
    bool ok_ = true;
};

class ByteWriter {
public:
    void u8(unsigned v) { s_.push_back(char(uint8_t(v))); }
    void u16(unsigned v) {
        u8(v >> 8);
        u8(v);
    }
    void u32(uint32_t v) {
        u16(v >> 16);
        u16(v & 0xFFFF);
    }
    void u16le(unsigned v) {
        u8(v);
        u8(v >> 8);
    }
    void u32le(uint32_t v) {
        u16le(v & 0xFFFF);
        u16le(v >> 16);
    }
    void bytes(std::string_view b) { s_.append(b); }
    void alignEven() {
        if (s_.size() & 1) u8(0);
    }
    // Overwrites a big-endian 16-bit value written earlier.
    void patch16(size_t at, unsigned v) {
        s_[at] = char(uint8_t(v >> 8));
        s_[at + 1] = char(uint8_t(v));
    }
    size_t size() const { return s_.size(); }
    std::string& str() { return s_; }
    std::string take() { return std::move(s_); }

private:
    std::string s_;
};

}  // namespace kl
