// UTF-8 text as the player counts it: positions and lengths are code points,
// and an invalid byte counts as one character of its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kl::utf8 {

// Length in bytes of the character starting at s[i] (1 for an invalid byte).
size_t CharLen(std::string_view s, size_t i);
// Byte offset of the start of the character holding byte i (i itself for a
// character's first byte; s.size() for i >= s.size()). Looks at most three
// bytes back.
size_t CharStart(std::string_view s, size_t i);
// Number of characters.
size_t Length(std::string_view s);
// Byte offset of character index n (0-based); s.size() when n >= Length(s).
size_t Offset(std::string_view s, size_t n);
// Code point of the character at byte i; an invalid byte gives 0xDC00 + byte.
char32_t Decode(std::string_view s, size_t i);
void Append(std::string& out, char32_t cp);
// The Unicode character of a Mac OS Roman byte.
char32_t FromMacRoman(unsigned char c);
// Mac OS Roman bytes to UTF-8 (the whole table, both halves).
std::string FromMacRoman(std::string_view bytes);
// UTF-8 to Mac OS Roman; characters without a Mac Roman form become '?'.
std::string ToMacRoman(std::string_view text);

}  // namespace kl::utf8

namespace kl::GameMethods {
// Marks s as UTF-8 text; the bytes are neither changed nor checked.
inline const std::string& DealWithString(const std::string& s) { return s; }
}  // namespace kl::GameMethods
