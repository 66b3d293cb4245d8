/*
 * Builds the keyword table on first use from the command list, and cuts off a line's keyword plus
 * one separator, counted in characters.
 */
#include "script/Commands.h"

#include "formats/text/Utf8.h"

namespace kl {

const std::vector<Keyword>& KeywordTable() {
#define KL_ENTRY(name) Keyword{#name, &Cmd_##name},
    static const std::vector<Keyword> table{KL_COMMANDS(KL_ENTRY)};
#undef KL_ENTRY
    return table;
}

std::string ArgumentText(const std::string& line, size_t keywordLength) {
    size_t off = utf8::Offset(line, keywordLength + 1);
    return line.substr(off);
}

}  // namespace kl
