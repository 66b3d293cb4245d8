// kestrelite-tool info: a summary of a data file.
#pragma once

#include <ostream>
#include <string>

#include "formats/datafile/DataFile.h"

namespace kl::tool {

// folder: where the data file lies; sounds kept in separate files that are
// not there are marked missing (no check when empty).
void PrintInfo(const DataFile& f, std::ostream& out, const std::string& folder = "");

}  // namespace kl::tool
