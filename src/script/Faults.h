// Fault kinds raised inside the engine and turned into reports by the
// routines that handle faults (see DialogTools::ErrorToString).
#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace kl {

// An operation on a missing object.
struct NilObjectError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Too deep a nesting of script runs.
struct StackOverflowError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct TypeMismatchError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct UnsupportedFormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct KeyNotFoundError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace DialogTools {
// The name of a fault's kind ("OutOfBoundsException" ...).
std::string ErrorToString(const std::exception_ptr& fault);
}  // namespace DialogTools

}  // namespace kl
