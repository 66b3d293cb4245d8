// The command-line walk both programs share: options from a table, the other
// arguments positional. Each program words its own messages from the error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kl {

struct ArgumentOption {
    std::initializer_list<std::string_view> names;  // e.g. {"--help", "-h"}
    bool* flag = nullptr;                            // set to true when the option is given
    std::string* value = nullptr;                    // or: the option takes the next argument as its value
    std::vector<std::string>* values = nullptr;      // or: a value each time it is given, all kept in order
};

struct ArgumentError {
    enum class Kind {
        MissingValue,   // a value option is the last argument
        UnknownOption,  // starts with '-' (and is not "-"), and is in no row of the table
        ExtraArgument,  // one positional argument more than allowed
    };
    Kind kind;
    std::string argument;  // the argument at fault, as given
};

struct ArgumentRules {
    size_t maxPositionals = SIZE_MAX;
    // When false, an argument that looks like an option but is in no row is positional.
    bool rejectUnknownOptions = true;
};

// Walks args in order and stops at the first error. A value option takes the
// next argument whatever it looks like; an option given twice keeps the last value.
std::optional<ArgumentError> ParseArguments(const std::vector<std::string>& args,
                                            std::initializer_list<ArgumentOption> options,
                                            std::vector<std::string>& positionals, ArgumentRules rules = {});

}  // namespace kl
