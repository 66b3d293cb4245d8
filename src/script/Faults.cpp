/*
 * Names the kind of a captured exception by rethrowing it and letting the first matching handler
 * answer; a null pointer or an unlisted type gives "UnknownException".
 */
#include "script/Faults.h"

#include <new>
#include <typeinfo>

namespace kl::DialogTools {

std::string ErrorToString(const std::exception_ptr& fault) {
    try {
        if (fault) std::rethrow_exception(fault);
    } catch (const NilObjectError&) {
        return "NilObjectException";
    } catch (const std::bad_cast&) {
        return "IllegalCastException";
    } catch (const StackOverflowError&) {
        return "StackOverflowException";
    } catch (const std::out_of_range&) {
        return "OutOfBoundsException";
    } catch (const TypeMismatchError&) {
        return "TypeMismatchException";
    } catch (const std::bad_alloc&) {
        return "OutOfMemoryException";
    } catch (const std::length_error&) {
        // Strings and vectors asked to grow past their maximum size throw length_error instead of
        // bad_alloc; both count as running out of memory.
        return "OutOfMemoryException";
    } catch (const UnsupportedFormatError&) {
        return "UnsupportedFormatException";
    } catch (const KeyNotFoundError&) {
        return "KeyNotFoundException";
    } catch (...) {
        return "UnknownException";
    }
    return "UnknownException";
}

}  // namespace kl::DialogTools
