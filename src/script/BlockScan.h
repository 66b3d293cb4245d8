// The scans of the block statements: how IF, SELECT CASE, FOR and ON TIMER
// find their lines. The engine plans its blocks from them, and the script
// checker reads scripts with them, so both follow the same rules.
// Lines are numbered from 1; a number past the end reads as an empty line.
// A branch or body is told as a range of the lines scanned (the line before
// its first, and its count), never copied out as text.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kl {

// What the scans test of a line, found once per line of a script: each bit
// is one test of the scans (a line that is, or starts with, a text; letter
// case ignored).
enum LineMark : uint16_t {
    kLineEmpty = 1 << 0,
    kIsEndIf = 1 << 1,           // exactly END IF
    kIsEndSelect = 1 << 2,       // exactly END SELECT
    kIsElse = 1 << 3,            // exactly ELSE
    kStartsIf = 1 << 4,          // IF and a blank
    kStartsSelect = 1 << 5,      // SELECT and a blank
    kStartsSelectCase = 1 << 6,  // SELECT CASE and a blank
    kStartsEndSelect = 1 << 7,
    kStartsEndIf = 1 << 8,
    kStartsElse = 1 << 9,
    kStartsCase = 1 << 10,       // CASE and a blank
    kStartsFor = 1 << 11,
    kStartsNext = 1 << 12,
    kStartsOnTimer = 1 << 13,
    kStartsEndTimer = 1 << 14,
};
uint16_t LineMarks(std::string_view line);

// The lines a scan reads, with their marks.
struct BlockLines {
    std::span<const std::string> text;
    std::span<const uint16_t> marks;
    size_t size() const { return text.size(); }
    // Line n's text and marks (1-based); past the end, the empty line.
    const std::string& Line(size_t n) const;
    uint16_t Marks(size_t n) const { return n >= 1 && n <= marks.size() ? marks[n - 1] : uint16_t(kLineEmpty); }
};

// IF ... THEN / ELSE / END IF.
struct IfScan {
    bool hasThen = false;     // the line ends with THEN (else nothing below was scanned)
    bool missingEnd = false;  // the scan met an empty line (or the end) before END IF
    size_t endLine = 0;       // the END IF line, or the empty line the scan stopped at
    std::vector<size_t> elseLines;  // the ELSE lines at depth 0 (a second one moves the THEN text)
    size_t thenFirst = 0, elseFirst = 0;  // the line before each branch's first line
    size_t thenCount = 0, elseCount = 0;  // its lines (the ELSE text keeps its final Chr(13))
};
IfScan ScanIf(const BlockLines& lines, size_t at);

// SELECT CASE ... CASE ... ELSE ... END SELECT.
struct SelectScan {
    struct Item {
        enum Kind { Case, Else, Fault } kind = Case;
        size_t line = 0;
        bool hasBefore = false;  // a branch ends at this line
        size_t beforeFirst = 0;  // the line before its first line
        size_t beforeCount = 0;  // its lines
        std::string caseText;    // Case
        bool isString = false;   // Case
        bool typeMismatch = false;  // Case: its type is not the selector's (the scan stops)
        std::string message;     // Fault: what the run reports at this line
    };
    bool noCase = false;  // the line after SELECT does not start with CASE
    std::string selText;
    bool selString = false;
    std::vector<Item> items;
    size_t endLine = 0;   // END SELECT, when the last item is not a fault and no CASE mismatched
    size_t lastFirst = 0; // the branch before END SELECT (with its final Chr(13) after an ELSE)
    size_t lastCount = 0;
    bool elseSeen = false;
};
SelectScan ScanSelect(const BlockLines& lines, size_t at);

// FOR ... NEXT and ON TIMER ... END TIMER: the lines up to the one that
// starts with NEXT (END TIMER) at depth 0; a line that starts with FOR
// (ON TIMER) nests.
struct BlockScan {
    bool missingEnd = false;
    size_t endLine = 0;
    size_t bodyCount = 0;  // the lines after the opening one (without a final Chr(13))
};
enum class Loop { For, Timer };
BlockScan ScanBlock(const BlockLines& lines, size_t at, Loop kind);
// The text of lines first + 1 .. first + count, joined by Chr(13).
std::string JoinLines(const BlockLines& lines, size_t first, size_t count);

// A condition of IF or IFL cut at its operator; false when it has none.
bool SplitCondition(std::string_view cond, std::string& left, std::string& right);

}  // namespace kl
