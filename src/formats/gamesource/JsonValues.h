// How byte strings, colours and style runs appear in game.json.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "base/StyleRuns.h"
#include "base/Types.h"

namespace kl::source {

// game.json keeps its keys in the order they were written.
using Json = nlohmann::ordered_json;

// A text: a JSON string when the bytes are valid UTF-8, else {"base64": ...}.
Json BytesToJson(const std::string& bytes);
std::string JsonToBytes(const Json& j);
// Raw bytes: always {"base64": ...}.
Json Base64Json(const std::string& bytes);

std::string Base64Encode(const std::string& bytes);
// Throws std::invalid_argument on a character outside the alphabet.
std::string Base64Decode(const std::string& text);

// "#rrggbb".
std::string ColorToHex(Color c);
Color HexToColor(const std::string& hex);

Json StyleRunsToJson(const StyleRuns& runs);
StyleRuns JsonToStyleRuns(const Json& j);

bool IsValidUtf8(const std::string& s);

}  // namespace kl::source
