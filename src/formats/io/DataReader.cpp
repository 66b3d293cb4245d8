/*
 * Reads big-endian numbers and byte runs from a view, moving pos_ forward after each one. Sizes
 * are checked before pos_ changes, so it never passes the end and remaining() cannot wrap below
 * zero.
 */
#include "formats/io/DataReader.h"

namespace kl {

DataError::DataError(std::string w, std::string p)
    : std::runtime_error(w + ": " + p), where(std::move(w)), problem(std::move(p)) {}

DataError DataError::within(const std::string& outer) const {
    return DataError(where.empty() ? outer : outer + ", " + where, problem);
}

std::string DataError::message() const { return "kestrelite.dat is damaged: " + where + ": " + problem + "."; }

DataReader::DataReader(std::string_view data, std::string where, bool inFile)
    : data_(data), where_(std::move(where)), inFile_(inFile) {}

void DataReader::fail(const char* item) const {
    throw DataError(where_, std::string(item) + " runs past the end of " + (inFile_ ? "the file" : "the record"));
}

uint32_t DataReader::number(size_t n, const char* item) {
    if (remaining() < n) fail(item);
    uint32_t v = 0;
    // Each step shifts the earlier bytes up by eight bits: 01 02 gives 1 * 256 + 2 = 258.
    for (size_t i = 0; i < n; ++i) v = (v << 8) | static_cast<unsigned char>(data_[pos_ + i]);
    pos_ += n;
    return v;
}

std::string_view DataReader::bytes(size_t n, const char* item) {
    if (remaining() < n) fail(item);
    // The view points into the reader's data, so it is valid only as long as those bytes are.
    std::string_view v = data_.substr(pos_, n);
    pos_ += n;
    return v;
}

std::string_view DataReader::rest() {
    std::string_view v = data_.substr(pos_);
    pos_ = data_.size();
    return v;
}

}  // namespace kl
