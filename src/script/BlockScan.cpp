/*
 * Finds where the blocks of a script begin and end, without running anything. LineMarks classes a
 * line by its keywords, and ScanIf, ScanSelect and ScanBlock walk those marks from the opening
 * line, counting nested blocks until the matching end. They report branches as line numbers and
 * counts, where "first" is the line before the branch; JoinLines turns such a pair into text. An
 * empty line inside a block ends the scan as a missing end.
 */
#include "script/BlockScan.h"

#include "script/Arguments.h"
#include "script/Text.h"

namespace kl {

// Marks can overlap: "END IF" sets both kIsEndIf and kStartsEndIf, and "SELECT CASE X" sets
// kStartsSelect and kStartsSelectCase. The scans rely on this when they choose between the exact
// and the prefix form.
uint16_t LineMarks(std::string_view l) {
    if (l.empty()) return kLineEmpty;
    struct Test {
        uint16_t mark;
        bool whole;
        std::string_view text;
    };
    static constexpr Test kTests[] = {
        {kIsEndIf, true, "END IF"},           {kIsEndSelect, true, "END SELECT"},
        {kIsElse, true, "ELSE"},              {kStartsEndSelect, false, "END SELECT"},
        {kStartsEndIf, false, "END IF"},      {kStartsElse, false, "ELSE"},
        {kStartsEndTimer, false, "END TIMER"}, {kStartsIf, false, "IF "},
        {kStartsSelect, false, "SELECT "},    {kStartsSelectCase, false, "SELECT CASE "},
        {kStartsCase, false, "CASE "},        {kStartsFor, false, "FOR"},
        {kStartsNext, false, "NEXT"},         {kStartsOnTimer, false, "ON TIMER"},
    };
    // Only the tests of the line's first letter apply; a non-ASCII first
    // character might fold to any of them.
    const unsigned char first = static_cast<unsigned char>(l[0]);
    const unsigned char c = first | 0x20;
    uint16_t m = 0;
    for (const Test& t : kTests) {
        // Setting bit 0x20 folds the case of ASCII letters. This merely skips hopeless tests; the
        // full comparison below decides.
        if (first < 0x80 && c != (static_cast<unsigned char>(t.text[0]) | 0x20)) continue;
        if (t.whole ? EqualsNoCase(l, t.text) : StartsWithNoCase(l, t.text)) m |= t.mark;
    }
    return m;
}

// Lines count from 1. Any number outside the text reads as empty, so callers may step past the
// last line.
const std::string& BlockLines::Line(size_t n) const {
    static const std::string kEmpty;
    return n >= 1 && n <= text.size() ? text[n - 1] : kEmpty;
}

IfScan ScanIf(const BlockLines& lines, size_t at) {
    IfScan s;
    const std::string& line = lines.Line(at);
    s.hasThen = EqualsNoCase(Right(line, 4), "THEN");
    // Without THEN at the very end of the line there is no block to follow, and nothing more is
    // scanned.
    if (!s.hasThen) return s;
    size_t i = at + 1;
    int depth = 0;
    size_t collectedFirst = at;
    while (true) {
        const uint16_t l = lines.Marks(i);
        // Tested before the depth is changed, so the block's own END IF stops the scan and is not
        // counted as closing a nested one.
        if (depth == 0 && (l & kIsEndIf)) break;
        if (l & kLineEmpty) {
            s.missingEnd = true;
            s.endLine = i;
            return s;
        }
        if (l & (kStartsIf | kStartsSelect)) ++depth;
        else if (l & (kIsEndIf | kIsEndSelect)) --depth;
        if (depth == 0 && (l & kIsElse)) {
            // A second ELSE makes the lines between the two the THEN branch.
            s.elseLines.push_back(i);
            s.thenFirst = collectedFirst;
            s.thenCount = i - collectedFirst - 1;
            collectedFirst = i;
        }
        ++i;
    }
    if (!s.elseLines.empty()) {
        s.elseFirst = collectedFirst;
        s.elseCount = i - collectedFirst - 1;
    } else {
        s.thenFirst = collectedFirst;
        s.thenCount = i - collectedFirst - 1;
    }
    s.endLine = i;
    return s;
}

SelectScan ScanSelect(const BlockLines& lines, size_t at) {
    SelectScan s;
    // The line right after SELECT CASE must be a CASE, otherwise nothing else is filled in.
    if (!(lines.Marks(at + 1) & kStartsCase)) {
        s.noCase = true;
        return s;
    }
    // Skips the 12 characters of "SELECT CASE ". Whether this text is a string expression is what
    // each CASE is compared with.
    s.selText = Mid(lines.Line(at), 13);
    s.selString = IsStringExpression(s.selText);
    // The branch being collected: the lines after collectedFirst up to the current one.
    size_t collectedFirst = at;
    auto branch = [&](size_t& first, size_t& count, size_t here) {
        first = collectedFirst;
        count = here - collectedFirst - 1;
        collectedFirst = here;
    };
    // The items found earlier stay in front of the fault, so the result still holds the branches
    // that came before it. endLine is not set.
    auto fault = [&](size_t line, const char* message) {
        SelectScan::Item f;
        f.kind = SelectScan::Item::Fault;
        f.line = line;
        f.message = message;
        s.items.push_back(std::move(f));
        return s;
    };
    int depth = 0;
    bool caseSeen = false;
    for (size_t i = at + 1;; ++i) {
        const uint16_t cur = lines.Marks(i);
        if (depth == 0 && (cur & kStartsEndSelect)) {
            s.endLine = i;
            branch(s.lastFirst, s.lastCount, i);  // after an ELSE its lines keep their final Chr(13)
            return s;
        }
        if (cur & kLineEmpty) return fault(i, "Missing END SELECT in a SELECT block.");
        if (cur & (kStartsSelectCase | kStartsIf)) {
            ++depth;
        } else if (cur & (kStartsEndSelect | kStartsEndIf)) {
            --depth;
        } else if (depth == 0 && (cur & kStartsElse)) {
            if (s.elseSeen) return fault(i, "Can't use ELSE more than once.");
            s.elseSeen = true;
            SelectScan::Item item;
            item.kind = SelectScan::Item::Else;
            item.line = i;
            item.hasBefore = true;
            branch(item.beforeFirst, item.beforeCount, i);
            s.items.push_back(std::move(item));
        } else if (depth == 0 && (cur & kStartsCase)) {
            if (s.elseSeen) return fault(i, "Can't use CASE after ELSE.");
            SelectScan::Item item;
            item.line = i;
            if (caseSeen) {
                item.hasBefore = true;
                branch(item.beforeFirst, item.beforeCount, i);
            } else {
                collectedFirst = i;
            }
            caseSeen = true;
            item.caseText = Mid(lines.Line(i), 6);
            item.isString = IsStringExpression(item.caseText);
            item.typeMismatch = item.isString != s.selString;
            const bool mismatch = item.typeMismatch;
            s.items.push_back(std::move(item));
            if (mismatch) return s;  // the scan stops there
        }
    }
}

// Counts nested blocks of the same kind alone: a FOR scan ignores ON TIMER and END TIMER, and the
// other way round.
BlockScan ScanBlock(const BlockLines& lines, size_t at, Loop kind) {
    BlockScan s;
    const uint16_t open = kind == Loop::For ? kStartsFor : kStartsOnTimer;
    const uint16_t close = kind == Loop::For ? kStartsNext : kStartsEndTimer;
    size_t i = at + 1;
    int depth = 0;
    while (true) {
        const uint16_t l = lines.Marks(i);
        if (depth == 0 && (l & close)) break;
        if (l & open) ++depth;
        else if (l & close) --depth;
        else if (l & kLineEmpty) {
            s.missingEnd = true;
            s.endLine = i;
            return s;
        }
        ++i;
    }
    s.bodyCount = i - at - 1;
    s.endLine = i;
    return s;
}

std::string JoinLines(const BlockLines& lines, size_t first, size_t count) {
    std::string text;
    for (size_t n = first + 1; n <= first + count; ++n) {
        if (n > first + 1) text += '\r';
        text += lines.Line(n);
    }
    return text;
}

}  // namespace kl
