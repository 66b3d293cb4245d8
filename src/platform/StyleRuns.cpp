// TextEdit style data. (Being built.)
#include "platform/StyleRuns.h"

namespace kl {

StyleRuns ParseStyl(const std::string&) { return {}; }
std::string EncodeStyl(const StyleRuns&) { return {}; }

}  // namespace kl
