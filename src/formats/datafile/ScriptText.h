// The readable notation of stored scripts, as kestrelite-tool writes script
// files. It is exact both ways: TextToScript(ScriptToText(s)) == s for every s.
//
//   stored                         readable
//   Chr(13) line end               a line break
//   Chr(31) between units          " | "     (one blank either side is part of it)
//   Chr(30) of a LETN/LETS line    " = "     (the first "=" of the line)
//   Chr(29) of an IFL line         " THEN "  (the first THEN after a blank)
//   {  |                           {{  {|}
//   "=" before the separator of a LETN/LETS line      {=}
//   the T of "THEN" before the separator of an IFL line  {x54}
//   Chr(30) Chr(29) Chr(10) elsewhere                {RS} {GS} {LF}
//   Chr(31) also as                {US}
//   any other control byte, or a byte that is not UTF-8  {xHH} (two hex digits)
//
// The keyword of a line is the text before its first blank; LETN, LETS and
// IFL are recognised in any letter case.
#pragma once

#include <string>
#include <string_view>

namespace kl {

std::string ScriptToText(std::string_view stored);
std::string TextToScript(std::string_view text);

}  // namespace kl
