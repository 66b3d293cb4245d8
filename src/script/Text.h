// String operations of the script language on UTF-8 text. Positions count
// characters (code points; an invalid byte is one character of its own) from
// 1; equality and searching ignore letter case (Unicode simple case folding,
// one code point to one code point). Every routine takes any bytes and never
// reads outside them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kl {

// ---- case ----
// Case-folded copy, used for equality and dictionary keys.
std::string Fold(std::string_view s);
bool EqualsNoCase(std::string_view a, std::string_view b);
// a starts with prefix, ignoring case (compared on as many characters as prefix has).
bool StartsWithNoCase(std::string_view a, std::string_view prefix);
// Simple (one code point to one) upper and lower case; invalid bytes stay as they are.
std::string Uppercase(std::string_view s);
std::string Lowercase(std::string_view s);
// The first letter of each word in title case, the other letters of the word
// in lower case. A word starts at a letter that follows neither a letter, a
// digit nor an apostrophe: "o'neil's 3rd-place" gives "O'neil's 3rd-Place".
std::string Titlecase(std::string_view s);

// ---- characters and positions ----
int64_t Len(std::string_view s);
// Characters from position start to the end. A start beyond the end gives "";
// a start below 1 is read as 1.
std::string Mid(std::string_view s, int64_t start);
// At most length characters from position start (a length reaching past the
// end takes the rest; a length of 0 or below gives "").
std::string Mid(std::string_view s, int64_t start, int64_t length);
// The first or last n characters (all of them when n >= Len, "" when n <= 0).
std::string Left(std::string_view s, int64_t n);
std::string Right(std::string_view s, int64_t n);
// Code point of the first character, 0 for "". An invalid byte gives the
// byte's value.
int64_t Asc(std::string_view s);
// The character of a code point, as UTF-8: 0..127 are the single ASCII bytes,
// 128..255 the Latin-1 characters (U+0080..U+00FF), and so on. Values that
// are no character (below 0, surrogates, above 0x10FFFF) give "".
std::string Chr(int64_t code);

// ---- searching ----
// Position of the first occurrence of find in s, letter case ignored; 0 when
// there is none. An empty find is found nowhere (0).
int64_t InStr(std::string_view s, std::string_view find);
// The same, searching from position start (a start below 1 is read as 1; a
// start beyond the end finds nothing).
int64_t InStr(int64_t start, std::string_view s, std::string_view find);
// Byte position (from 1) of the first exact occurrence of find; 0 when there
// is none or find is empty.
int64_t InStrB(std::string_view s, std::string_view find);

// ---- fields ----
// Fields are the pieces between occurrences of sep, found ignoring case, and
// counted from 1. An empty sep never occurs: the whole text is one field.
// Field n (n from 1); "" for n below 1 or beyond the last field.
std::string NthField(std::string_view s, std::string_view sep, int64_t n);
// The number of fields: 0 for the empty text, otherwise occurrences of sep + 1.
int64_t CountFields(std::string_view s, std::string_view sep);
// All the fields; the empty text gives one empty field.
std::vector<std::string> Split(std::string_view s, std::string_view sep);

// ---- white space ----
// White space is the Unicode White_Space set: tab, line feed, vertical tab,
// form feed, carriage return, blank, U+0085, no-break space, U+1680,
// U+2000..U+200A, U+2028, U+2029, U+202F, U+205F and U+3000. Control
// characters such as Chr(28)..Chr(31) (the script separators) are kept.
bool IsWhiteSpace(char32_t c);
std::string Trim(std::string_view s);
std::string_view TrimView(std::string_view s);  // Trim, as a part of s
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);

// ---- replacing ----
// s with its first occurrence of find (letter case ignored) replaced; s
// unchanged when find is empty or absent.
std::string Replace(std::string_view s, std::string_view find, std::string_view replacement);
// Every occurrence, scanning left to right without overlaps.
std::string ReplaceAll(std::string_view s, std::string_view find, std::string_view replacement);

}  // namespace kl
