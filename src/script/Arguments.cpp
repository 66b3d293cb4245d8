/*
 * Cuts argument texts into pieces and tells string expressions from numeric ones by their head.
 * CommaPieces does the comma work and returns views into the caller's text, which must outlive
 * them; BreakUpByComma copies those views into an ArgumentSet. Both splitters append after the
 * set's empty entry 0, so arguments count from 1.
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
    for (std::string_view piece : CommaPieces(text)) set.Arguments.emplace_back(piece);
    return set;
}

std::vector<std::string_view> CommaPieces(std::string_view text) {
    std::vector<std::string_view> pieces;
    // The whole text is trimmed but the single pieces are not: "A, B" gives "A" and " B". A blank
    // text gives no pieces.
    std::string_view t = TrimView(text);
    if (t.empty()) return pieces;
    if (t.find(',') == std::string_view::npos) {
        pieces.push_back(t);
        return pieces;
    }
    if (t.find('"') == std::string_view::npos && t.find('(') == std::string_view::npos) {
        size_t from = 0;
        while (true) {
            size_t at = t.find(',', from);
            if (at == std::string_view::npos) break;
            pieces.push_back(t.substr(from, at - from));
            from = at + 1;
        }
        pieces.push_back(t.substr(from));
        return pieces;
    }
    // Byte-wise scan: the separators are ASCII, so this is the same as a scan
    // by characters. Every piece is a part of t.
    size_t from = 0;
    bool inQuotes = false;
    int depth = 0;
    for (size_t k = 0; k < t.size(); ++k) {
        const char ch = t[k];
        // So A,MID$(B$,2,1),"x,y" is cut twice, into three pieces.
        if (ch == ',' && !inQuotes && depth == 0) {
            pieces.push_back(t.substr(from, k - from));
            from = k + 1;
            continue;
        }
        if (ch == '"') inQuotes = !inQuotes;
        else if (ch == '(' && !inQuotes) ++depth;
        else if (ch == ')' && !inQuotes) --depth;
    }
    std::string_view piece = t.substr(from);
    // In "x", 5) the last piece loses its parenthesis, but MID$(B$, 1) keeps it because the piece
    // has its own opening one.
    if (piece.find('(') == std::string_view::npos && !piece.empty() && piece.back() == ')') piece.remove_suffix(1);
    pieces.push_back(piece);
    return pieces;
}

}  // namespace GameMethods

bool IsStringExpression(std::string_view text) {
    // Without a "(" the find gives npos and the whole text is the head.
    std::string_view head = text.substr(0, text.find('('));
    return head.find('$') != std::string_view::npos || head.find('"') != std::string_view::npos;
}

}  // namespace kl
