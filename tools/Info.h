// kestrelite-tool info: a summary of a data file.
#pragma once

#include <ostream>

#include "formats/datafile/DataFile.h"

namespace kl::tool {

void PrintInfo(const DataFile& f, std::ostream& out);

}  // namespace kl::tool
