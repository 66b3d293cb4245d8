// Bounds-checked reading of the big-endian items of the data file and of its
// records. A reader never reads past the end of its bytes: an item that does
// not fit raises DataError, which names where (the record) and what (the item).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kl {

// A damaged data file. where names the record ("card 3, button 2"), problem
// what was wrong with it ("the script runs past the end of the record").
struct DataError : std::runtime_error {
    DataError(std::string where, std::string problem);
    std::string where, problem;
    // The same error inside an enclosing record: "card 3" + ", " + where.
    DataError within(const std::string& outer) const;
    // The text of the fatal alert.
    std::string message() const;
};

class DataReader {
public:
    // The bytes of the whole file (inFile) or of one record. where names them
    // in errors.
    DataReader(std::string_view data, std::string where, bool inFile);

    size_t pos() const { return pos_; }
    size_t remaining() const { return data_.size() - pos_; }
    bool atEnd() const { return pos_ == data_.size(); }
    void setWhere(std::string where) { where_ = std::move(where); }

    uint32_t u8(const char* item) { return number(1, item); }
    uint32_t u16(const char* item) { return number(2, item); }
    uint32_t u24(const char* item) { return number(3, item); }
    uint32_t u32(const char* item) { return number(4, item); }
    std::string_view bytes(size_t n, const char* item);
    // One length byte, then that many bytes.
    std::string_view pstring(const char* item) { return bytes(u8(item), item); }
    // A 32-bit length, then that many bytes.
    std::string_view longBlock(const char* item) { return bytes(u32(item), item); }
    std::string_view rest();

    // Record fields that start at or after the end of a shorter record read
    // as 0 (the records of older files stop early); a field cut in the middle
    // is damage.
    uint32_t optU8(const char* item) { return atEnd() ? 0 : u8(item); }
    uint32_t optU16(const char* item) { return atEnd() ? 0 : u16(item); }
    uint32_t optU24(const char* item) { return atEnd() ? 0 : u24(item); }

    [[noreturn]] void fail(const char* item) const;

private:
    uint32_t number(size_t n, const char* item);

    std::string_view data_;
    size_t pos_ = 0;
    std::string where_;
    bool inFile_;
};

}  // namespace kl
