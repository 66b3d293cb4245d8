/*
 * Holds the error side of the reader: building DataError texts and recording a failure. In Stop
 * mode a failure is only remembered, while in Throw mode it is raised at once.
 */
#include "formats/io/ByteReader.h"

namespace kl {

// The base class is initialised first, so w and p are still whole when what() is composed.
DataError::DataError(std::string w, std::string p)
    : std::runtime_error(w + ": " + p), where(std::move(w)), problem(std::move(p)) {}

DataError DataError::within(const std::string& outer) const {
    return DataError(where.empty() ? outer : outer + ", " + where, problem);
}

std::string DataError::message() const { return "kestrelite.dat is damaged: " + where + ": " + problem + "."; }

void ByteReader::fail(std::string problem) {
    if (ok_) problem_ = std::move(problem);
    ok_ = false;
    if (mode_ == OnShort::Throw) throw DataError(where_, problem_);
}

void ByteReader::shortOf(std::string_view item) {
    if (!ok_ && mode_ == OnShort::Stop) return;  // the first problem stays
    fail(std::string(item.empty() ? std::string_view("the data") : item) + " runs past the end of " + whole_);
}

}  // namespace kl
