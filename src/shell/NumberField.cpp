/*
 * Filters what enters a number field in two stages. KeyDown judges a key and, when it accepts one
 * that may change the number, sets blocktextchange so that the next TextChange passes the text
 * once unfiltered. A paste clears that flag and has Keep test the whole resulting text. Positions
 * and limits count characters while the strings hold UTF-8 bytes, so cuts go through utf8::Offset.
 */
#include "shell/NumberField.h"

#include <algorithm>

#include "formats/text/Utf8.h"

namespace kl {

namespace {

bool IsDigit(unsigned char a) { return a >= '0' && a <= '9'; }
// The arrows and the space: they move or insert without changing what the number means.
bool IsMoveOrSpace(unsigned char a) { return a >= 28 && a <= 32; }
bool IsEditKey(unsigned char a) { return a == 8 || a == 127 || a == 13 || a == 3; }
// The character code of a key's text (a character beyond ASCII reads as 128 or more).
unsigned a(const std::string& key) { return key.empty() ? 0 : (unsigned char)key[0]; }

}  // namespace

NumberField::KeyAnswer NumberField::KeyDown(const std::string& key, const std::string& text, int selStart) {
    if (!NumberMode) return KeyAnswer::Accept;
    blocktextchange = false;
    const unsigned c = a(key);
    if (key.size() != 1) return KeyAnswer::Refuse;
    if (IsDigit(c) || IsEditKey(c)) {
        blocktextchange = true;
        return KeyAnswer::Accept;
    }
    // The flag stays clear here, so the change after a typed space runs the filter, which keeps
    // spaces too.
    if (IsMoveOrSpace(c)) return KeyAnswer::Accept;
    if (c == 9) return KeyAnswer::AcceptTab;
    if (c == '.') {
        if (IntegersOnly || text.find('.') != std::string::npos) return KeyAnswer::Refuse;
        blocktextchange = true;
        return KeyAnswer::Accept;
    }
    if (c == '+' || c == '-') {
        if (!PlusMinusAllowed || selStart != 0) return KeyAnswer::Refuse;
        blocktextchange = true;
        return KeyAnswer::Accept;
    }
    return KeyAnswer::Refuse;
}

// Position and textBefore refer to the unfiltered text: "1.2.3" becomes "1.23", and in "a-5" the
// sign stands at position 2 and is dropped even though the "a" goes as well.
bool NumberField::Keep(const std::string& ch, int i, const std::string& textBefore) const {
    if (ch.size() != 1) return false;
    const unsigned c = a(ch);
    if (IsDigit(c) || IsMoveOrSpace(c) || IsEditKey(c)) return true;
    if (c == '.') return !IntegersOnly && textBefore.find('.') == std::string::npos;
    if (c == '+' || c == '-') return PlusMinusAllowed && i == 1;
    return false;
}

std::string NumberField::TextChange(const std::string& text) {
    if (!NumberMode) return text;
    if (blocktextchange) {
        blocktextchange = false;
        return text;
    }
    std::string kept;
    int i = 0;
    for (size_t at = 0; at < text.size();) {
        size_t len = utf8::CharLen(text, at);
        ++i;
        std::string ch = text.substr(at, len);
        if (Keep(ch, i, text.substr(0, at))) kept += ch;
        at += len;
    }
    return kept;
}

std::string NumberField::Limited(const std::string& text) const {
    if (LimitText <= 0) return text;
    return text.substr(0, utf8::Offset(text, size_t(LimitText)));
}

std::string NumberField::Paste(const std::string& current, int selStart, int selLength, const std::string& pasted) {
    const size_t total = utf8::Length(current);
    const size_t start = std::min(size_t(std::max(selStart, 0)), total);
    const size_t end = std::min(start + size_t(std::max(selLength, 0)), total);
    const std::string before = current.substr(0, utf8::Offset(current, start));
    const std::string after = current.substr(utf8::Offset(current, end));
    std::string insert = pasted;
    if (LimitText > 0) {
        const size_t kept = utf8::Length(before) + utf8::Length(after);
        // The comparison keeps the unsigned subtraction from wrapping. With a limit of 5, pasting
        // "999" over the "2" of "1234" keeps 3 characters, leaves room for 2 and gives "19934".
        const size_t room = kept >= size_t(LimitText) ? 0 : size_t(LimitText) - kept;
        insert = insert.substr(0, utf8::Offset(insert, room));
    }
    blocktextchange = false;  // a paste is no accepted key
    return TextChange(before + insert + after);
}

}  // namespace kl
