// The one writer of every binary format: big-endian (and a few little-endian)
// numbers and byte runs. Each number is range-checked against its field: a
// value that does not fit raises WriteError naming the item, never a silently
// truncated field.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace kl {

// Something the stored form cannot hold. what() names where and the item:
// "a card: the text does not fit (the limit is 65535)".
struct WriteError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a number field takes: an integer or an enumerator.
template <class T>
concept Field = std::integral<T> || std::is_enum_v<T>;

class ByteWriter {
public:
    // where names what is being written, for errors ("a card", "the picture").
    explicit ByteWriter(std::string where = {}) : where_(std::move(where)) {}

    void u8(Field auto v, std::string_view item = "a byte") { put(check(v, 1, item), 1, false); }
    void u16(Field auto v, std::string_view item = "a 16-bit value") { put(check(v, 2, item), 2, false); }
    void u24(Field auto v, std::string_view item = "a 24-bit value") { put(check(v, 3, item), 3, false); }
    void u32(Field auto v, std::string_view item = "a 32-bit value") { put(check(v, 4, item), 4, false); }
    void u16le(Field auto v, std::string_view item = "a 16-bit value") { put(check(v, 2, item), 2, true); }
    void u32le(Field auto v, std::string_view item = "a 32-bit value") { put(check(v, 4, item), 4, true); }
    // A signed 16-bit field (two's complement).
    void s16(Field auto v, std::string_view item = "a 16-bit value") {
        const auto n = static_cast<std::conditional_t<std::is_enum_v<decltype(v)>, int, decltype(v)>>(v);
        if (!std::in_range<int16_t>(n)) fail(item, "the range is -32768 to 32767");
        put(uint16_t(int16_t(n)), 2, false);
    }
    void bytes(std::string_view b) { s_.append(b); }
    // A big-endian length of lengthBytes bytes, then the bytes; item names both.
    void block(std::string_view b, int lengthBytes, std::string_view item) {
        put(check(b.size(), lengthBytes, item), lengthBytes, false);
        s_.append(b);
    }
    void alignEven() {
        if (s_.size() & 1) s_.push_back('\0');
    }
    // Overwrites a big-endian 16-bit value written earlier at `at`.
    void patch16(size_t at, Field auto v, std::string_view item = "a 16-bit value") {
        const uint64_t c = check(v, 2, item);
        s_.at(at) = char(uint8_t(c >> 8));
        s_.at(at + 1) = char(uint8_t(c));
    }

    size_t size() const { return s_.size(); }
    const std::string& str() const { return s_; }
    std::string take() { return std::move(s_); }

private:
    template <class E>
        requires std::is_enum_v<E>
    uint64_t check(E v, int bytes, std::string_view item) const {
        return check(std::to_underlying(v), bytes, item);
    }
    // A char is a byte as it is stored; a bool is 0 or 1.
    uint64_t check(char v, int bytes, std::string_view item) const { return check(uint8_t(v), bytes, item); }
    uint64_t check(bool v, int bytes, std::string_view item) const { return check(unsigned(v), bytes, item); }
    template <std::integral T>
    uint64_t check(T v, int bytes, std::string_view item) const {
        const uint64_t max = bytes >= 8 ? std::numeric_limits<uint64_t>::max() : (uint64_t(1) << (8 * bytes)) - 1;
        if (!std::in_range<uint64_t>(v) || uint64_t(v) > max) fail(item, "the limit is " + std::to_string(max));
        return uint64_t(v);
    }
    void put(uint64_t v, int bytes, bool littleEndian) {
        for (int i = 0; i < bytes; ++i) {
            const int shift = littleEndian ? 8 * i : 8 * (bytes - 1 - i);
            s_.push_back(char(uint8_t(v >> shift)));
        }
    }
    [[noreturn]] void fail(std::string_view item, const std::string& range) const {
        std::string what = std::string(item) + " does not fit (" + range + ")";
        throw WriteError(where_.empty() ? what : where_ + ": " + what);
    }

    std::string where_;
    std::string s_;
};

}  // namespace kl
