// TextEdit style data ("styl" scrap): the stored form of a card's style runs.
#pragma once

#include <string>

#include "base/StyleRuns.h"

namespace kl {

// Parses style data. Empty or damaged data gives no runs (plain text);
// a count larger than the data holds is cut to the runs present.
StyleRuns ParseStyl(const std::string& data);
std::string EncodeStyl(const StyleRuns& runs);

}  // namespace kl
