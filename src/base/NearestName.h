// "Did you mean": the known name closest to a misspelt one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kl {

// The candidate nearest to name, compared without case (ASCII) unless
// exactCase (then a difference of case is an edit), when it is
// within a small number of edits (one for names of up to four characters,
// two for longer ones) and is not name itself; empty otherwise. Of equally
// near candidates the first wins.
std::string NearestName(std::string_view name, const std::vector<std::string_view>& candidates, bool exactCase = false);

// "; did you mean X?" for the nearest candidate, or nothing.
std::string DidYouMean(std::string_view name, const std::vector<std::string_view>& candidates, bool exactCase = false);

}  // namespace kl
