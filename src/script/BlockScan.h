// The scans of the block statements: how IF, SELECT CASE, FOR and ON TIMER
// find their lines. The engine plans its blocks from them, and the script
// checker reads scripts with them, so both follow the same rules.
// Lines are numbered from 1; a number past the end reads as an empty line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kl {

// IF ... THEN / ELSE / END IF.
struct IfScan {
    bool hasThen = false;     // the line ends with THEN (else nothing below was scanned)
    bool missingEnd = false;  // the scan met an empty line (or the end) before END IF
    size_t endLine = 0;       // the END IF line, or the empty line the scan stopped at
    std::vector<size_t> elseLines;  // the ELSE lines at depth 0 (a second one moves the THEN text)
    std::string thenText, elseText;
    size_t thenFirst = 0, elseFirst = 0;  // the line before each text's first line
};
IfScan ScanIf(const std::vector<std::string>& lines, size_t at);

// SELECT CASE ... CASE ... ELSE ... END SELECT.
struct SelectScan {
    struct Item {
        enum Kind { Case, Else, Fault } kind = Case;
        size_t line = 0;
        bool hasBefore = false;  // a branch ends at this line
        std::string before;      // that branch's text
        size_t beforeFirst = 0;  // the line before its first line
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
    std::string last;     // the branch before END SELECT
    size_t lastFirst = 0;
    bool elseSeen = false;
};
SelectScan ScanSelect(const std::vector<std::string>& lines, size_t at);

// FOR ... NEXT and ON TIMER ... END TIMER: the lines up to the one that
// starts with close at depth 0; a line that starts with open nests.
struct BlockScan {
    bool missingEnd = false;
    size_t endLine = 0;
    std::string body;
};
BlockScan ScanBlock(const std::vector<std::string>& lines, size_t at, std::string_view open, std::string_view close);

// A condition of IF or IFL cut at its operator; false when it has none.
bool SplitCondition(std::string_view cond, std::string& left, std::string& right);

}  // namespace kl
