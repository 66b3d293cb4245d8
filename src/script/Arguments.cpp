/*
 * Cuts argument texts in one pass from left to right and classes an expression by its head alone.
 * Both splitters append behind the placeholder at index 0, so the first piece is argument 1.
 */
#include "script/Arguments.h"

#include "script/Text.h"

namespace kl {

namespace GameMethods {

ArgumentSet BreakUpByUnit(std::string_view text) {
    ArgumentSet set;
    size_t from = 0;
    while (true) {
        size_t at = text.find('\x1f', from);
        if (at == std::string_view::npos) break;
        set.Arguments.emplace_back(text.substr(from, at - from));
        from = at + 1;
    }
    set.Arguments.emplace_back(text.substr(from));
    return set;
}

ArgumentSet BreakUpByComma(std::string_view text) {
    ArgumentSet set;
    std::string t = Trim(text);
    // Blank text gives Count() 0, where BreakUpByUnit would give one empty unit. Only the whole
    // text is trimmed: spaces beside a comma stay in the pieces.
    if (t.empty()) return set;
    if (t.find(',') == std::string::npos) {
        set.Arguments.push_back(std::move(t));
        return set;
    }
    if (t.find('"') == std::string::npos && t.find('(') == std::string::npos) {
        size_t from = 0;
        while (true) {
            size_t at = t.find(',', from);
            if (at == std::string::npos) break;
            set.Arguments.push_back(t.substr(from, at - from));
            from = at + 1;
        }
        set.Arguments.push_back(t.substr(from));
        return set;
    }
    // Byte-wise scan: the separators are ASCII, so this is the same as a scan
    // by characters.
    std::string piece;
    bool inQuotes = false;
    int depth = 0;
    for (char ch : t) {
        if (ch == ',' && !inQuotes && depth == 0) {
            set.Arguments.push_back(std::move(piece));
            // A moved-from string has no promised content, so it is cleared before the next
            // argument.
            piece.clear();
            continue;
        }
        if (ch == '"') inQuotes = !inQuotes;
        else if (ch == '(' && !inQuotes) ++depth;
        else if (ch == ')' && !inQuotes) --depth;
        piece += ch;
    }
    // In "X", B) the last piece loses its parenthesis; in 1, F(2) it holds a "(" and keeps it.
    if (piece.find('(') == std::string::npos && !piece.empty() && piece.back() == ')') piece.pop_back();
    set.Arguments.push_back(std::move(piece));
    return set;
}

}  // namespace GameMethods

bool IsStringExpression(std::string_view text) {
    // Without a "(" find gives npos, and substr then takes the whole text.
    std::string_view head = text.substr(0, text.find('('));
    return head.find('$') != std::string_view::npos || head.find('"') != std::string_view::npos;
}

}  // namespace kl
