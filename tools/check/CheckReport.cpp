/*
 * Turns a list of findings into output in the order given, either as lines with a closing count or
 * as one JSON array.
 */
#include "tools/check/CheckReport.h"

#include <nlohmann/json.hpp>

#include "formats/datafile/ScriptText.h"

namespace kl::tool {

void WriteFindings(const std::vector<script::Finding>& findings, std::ostream& out) {
    for (const auto& f : findings) {
        if (f.line == 0) {  // a place in game.json, not a script line
            // The text is written as it stands here, since it is a place and not script code.
            out << f.location << (f.text.empty() ? "" : ": " + f.text) << ": " << f.message << "\n";
            continue;
        }
        out << f.location << ", line " << f.line << ": " << f.message << "\n    " << ScriptToText(f.text) << "\n";
    }
    out << findings.size() << (findings.size() == 1 ? " finding\n" : " findings\n");
}

void WriteFindingsJson(const std::vector<script::Finding>& findings, std::ostream& out) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& f : findings)
        list.push_back({{"location", f.location}, {"line", f.line}, {"text", ScriptToText(f.text)}, {"message", f.message}});
    // Bytes that are not valid UTF-8 are replaced, where the default handler would throw. The
    // indent of -1 keeps it all on one line.
    out << list.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
}

}  // namespace kl::tool
