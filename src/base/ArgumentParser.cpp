/*
 * Sorts a command line into option targets and positionals in one pass, looking each argument up
 * in the table before judging it by its form. Results are stored as the walk goes, so whatever
 * preceded an error stays written when the error is returned.
 */
#include "base/ArgumentParser.h"

#include <algorithm>

namespace kl {

std::optional<ArgumentError> ParseArguments(const std::vector<std::string>& args,
                                            std::initializer_list<ArgumentOption> options,
                                            std::vector<std::string>& positionals, ArgumentRules rules) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const ArgumentOption* option = std::find_if(options.begin(), options.end(), [&](const ArgumentOption& o) {
            return std::find(o.names.begin(), o.names.end(), a) != o.names.end();
        });
        if (option != options.end()) {
            if (option->value || option->values) {
                if (i + 1 >= args.size()) return ArgumentError{ArgumentError::Kind::MissingValue, a};
                // Stepping i here consumes the value: with "-o" a value option, {"-o", "-h"}
                // stores "-h" and never looks it up.
                if (option->values) option->values->push_back(args[++i]);
                else *option->value = args[++i];
            }
            if (option->flag) *option->flag = true;
        } else if (rules.rejectUnknownOptions && a.size() > 1 && a[0] == '-') {
            return ArgumentError{ArgumentError::Kind::UnknownOption, a};
        } else if (positionals.size() >= rules.maxPositionals) {
            // Entries that positionals held on entry count towards the limit too.
            return ArgumentError{ArgumentError::Kind::ExtraArgument, a};
        } else {
            positionals.push_back(a);
        }
    }
    return std::nullopt;
}

}  // namespace kl
