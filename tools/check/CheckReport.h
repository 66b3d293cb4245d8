// How kestrelite-tool check writes its findings: as text for a person, or
// as one JSON array for a program.
#pragma once

#include <ostream>
#include <vector>

#include "script/ScriptCheck.h"

namespace kl::tool {

// "Card 3, Button 2, line 4: message" and the line's text indented below it.
void WriteFindings(const std::vector<script::Finding>& findings, std::ostream& out);
// [{"location":..., "line":..., "text":..., "message":...}, ...] on one line.
void WriteFindingsJson(const std::vector<script::Finding>& findings, std::ostream& out);

}  // namespace kl::tool
