/*
 * Picks the closest known name by edit distance. NearestName derives the limit from the length of
 * the name and keeps the best candidate, and DidYouMean words the result. Distance works with a
 * single table row and gives up early, so distant candidates cost little.
 */
#include "base/NearestName.h"

#include <algorithm>

namespace kl {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Levenshtein distance (without case unless exactCase), given up past limit
// (then limit + 1).
size_t Distance(std::string_view a, std::string_view b, size_t limit, bool exactCase) {
    // The lengths' difference is the least number of edits possible; comparing them this way round
    // avoids unsigned wraparound.
    if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > limit) return limit + 1;
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0], best = row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // Saved before it is overwritten, because the next column needs it as its diagonal.
            size_t above = row[j];
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + ((exactCase ? a[i - 1] == b[j - 1] : Lower(a[i - 1]) == Lower(b[j - 1])) ? 0 : 1)});
            diagonal = above;
            best = std::min(best, row[j]);
        }
        // Later rows cannot fall below this row's minimum, so the limit is already lost.
        if (best > limit) return limit + 1;
    }
    return row[b.size()];
}

}  // namespace

std::string NearestName(std::string_view name, const std::vector<std::string_view>& candidates, bool exactCase) {
    if (name.empty() || name.size() > 64) return {};
    const size_t limit = name.size() <= 4 ? 1 : 2;
    std::string_view best;
    // Starting at limit + 1 rejects candidates past the limit, and the strict comparison below
    // keeps the first of equals.
    size_t bestDistance = limit + 1;
    for (std::string_view c : candidates) {
        size_t d = Distance(name, c, limit, exactCase);
        if (d == 0) return {};  // the name is known after all
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return std::string(best);
}

std::string DidYouMean(std::string_view name, const std::vector<std::string_view>& candidates, bool exactCase) {
    std::string near = NearestName(name, candidates, exactCase);
    return near.empty() ? std::string() : "; did you mean " + near + "?";
}

}  // namespace kl
