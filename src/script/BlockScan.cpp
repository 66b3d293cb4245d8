/*
 * Finds where a multi-line script block ends and gathers the text of its branches, without running
 * anything. Each scan starts at the opening line, walks down with a depth count so that nested
 * blocks stay whole inside the gathered text, and joins lines with Chr(13). An empty line before
 * the closing one means that the block is not closed. Line numbers count from 1 and are handed
 * back beside the texts.
 */
#include "script/BlockScan.h"

#include "script/Arguments.h"
#include "script/Text.h"

namespace kl {

namespace {
// A number outside the script reads as the empty line, which the scans take for a missing end;
// this is what stops their loops at the end of the script.
const std::string& LineOf(const std::vector<std::string>& lines, size_t n) {
    static const std::string kEmpty;
    return n >= 1 && n <= lines.size() ? lines[n - 1] : kEmpty;
}
}  // namespace

IfScan ScanIf(const std::vector<std::string>& lines, size_t at) {
    IfScan s;
    const std::string& line = LineOf(lines, at);
    s.hasThen = EqualsNoCase(Right(line, 4), "THEN");
    if (!s.hasThen) return s;
    size_t i = at + 1;
    int depth = 0;
    size_t collectedFirst = at;
    std::string collected;
    while (true) {
        const std::string& l = LineOf(lines, i);
        // Tested before the depth is lowered, so an END IF that closes a nested block is counted
        // and collected instead.
        if (depth == 0 && EqualsNoCase(l, "END IF")) break;
        if (l.empty()) {
            s.missingEnd = true;
            s.endLine = i;
            return s;
        }
        if (StartsWithNoCase(l, "IF ") || StartsWithNoCase(l, "SELECT ")) ++depth;
        else if (EqualsNoCase(l, "END IF") || EqualsNoCase(l, "END SELECT")) --depth;
        if (depth == 0 && EqualsNoCase(l, "ELSE")) {
            // A second ELSE makes the text between the two the THEN text.
            s.elseLines.push_back(i);
            s.thenText = std::move(collected);
            s.thenFirst = collectedFirst;
            collected.clear();
            collectedFirst = i;
        } else {
            collected += l;
            collected += '\r';
        }
        ++i;
    }
    if (!s.elseLines.empty()) {
        s.elseText = std::move(collected);
        s.elseFirst = collectedFirst;
    } else {
        s.thenText = std::move(collected);
        s.thenFirst = collectedFirst;
    }
    // Only the THEN text loses its final Chr(13); the ELSE text keeps it.
    if (!s.thenText.empty() && s.thenText.back() == '\r') s.thenText.pop_back();
    s.endLine = i;
    return s;
}

SelectScan ScanSelect(const std::vector<std::string>& lines, size_t at) {
    SelectScan s;
    if (!StartsWithNoCase(LineOf(lines, at + 1), "CASE ")) {
        s.noCase = true;
        return s;
    }
    // "SELECT CASE " has 12 characters, so the tested expression starts at the 13th.
    s.selText = Mid(LineOf(lines, at), 13);
    s.selString = IsStringExpression(s.selText);
    std::string collected;
    size_t collectedFirst = at;
    auto branch = [&](bool dropLast, std::string& text, size_t& first, size_t here) {
        if (dropLast && !collected.empty()) collected.pop_back();  // the Chr(13) after the branch's last line
        text = std::move(collected);
        first = collectedFirst;
        collected.clear();
        collectedFirst = here;
    };
    // The fault becomes the last item, behind the branches already found, which stay in the
    // result.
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
        const std::string& cur = LineOf(lines, i);
        if (depth == 0 && StartsWithNoCase(cur, "END SELECT")) {
            s.endLine = i;
            branch(!s.elseSeen, s.last, s.lastFirst, i);  // the ELSE lines keep their final Chr(13)
            return s;
        }
        if (cur.empty()) return fault(i, "Missing END SELECT in a SELECT block.");
        if (StartsWithNoCase(cur, "SELECT CASE ") || StartsWithNoCase(cur, "IF ")) {
            ++depth;
            collected += cur + '\r';
        } else if (StartsWithNoCase(cur, "END SELECT") || StartsWithNoCase(cur, "END IF")) {
            --depth;
            collected += cur + '\r';
        } else if (depth == 0 && StartsWithNoCase(cur, "ELSE")) {
            if (s.elseSeen) return fault(i, "Can't use ELSE more than once.");
            s.elseSeen = true;
            SelectScan::Item item;
            item.kind = SelectScan::Item::Else;
            item.line = i;
            item.hasBefore = true;
            branch(true, item.before, item.beforeFirst, i);
            s.items.push_back(std::move(item));
        } else if (depth == 0 && StartsWithNoCase(cur, "CASE ")) {
            if (s.elseSeen) return fault(i, "Can't use CASE after ELSE.");
            SelectScan::Item item;
            item.line = i;
            if (caseSeen) {
                item.hasBefore = true;
                branch(true, item.before, item.beforeFirst, i);
            } else {
                collectedFirst = i;
            }
            caseSeen = true;
            item.caseText = Mid(cur, 6);
            item.isString = IsStringExpression(item.caseText);
            // SELECT CASE A$ followed by CASE 1 is a mismatch: a string against a number.
            item.typeMismatch = item.isString != s.selString;
            const bool mismatch = item.typeMismatch;
            s.items.push_back(std::move(item));
            if (mismatch) return s;  // the scan stops there
        } else {
            collected += cur + '\r';
        }
    }
}

BlockScan ScanBlock(const std::vector<std::string>& lines, size_t at, std::string_view open, std::string_view close) {
    BlockScan s;
    size_t i = at + 1;
    int depth = 0;
    while (true) {
        const std::string& l = LineOf(lines, i);
        if (depth == 0 && StartsWithNoCase(l, close)) break;
        s.body += l;
        s.body += '\r';
        if (StartsWithNoCase(l, open)) ++depth;
        else if (StartsWithNoCase(l, close)) --depth;
        else if (l.empty()) {
            s.missingEnd = true;
            s.endLine = i;
            return s;
        }
        ++i;
    }
    // The body is empty when the closing line follows at once; otherwise its final Chr(13) goes.
    // The missing-end return above leaves it in place.
    if (!s.body.empty()) s.body.pop_back();
    s.endLine = i;
    return s;
}

}  // namespace kl
