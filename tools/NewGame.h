// kestrelite-tool new NAME: a skeleton game source to start from: one card
// with a button, one method, and one golden test that passes.
#pragma once

#include <ostream>
#include <string>

namespace kl::tool {

// Writes the source into the folder dir (which must not exist yet) and the
// expected transcript of its test with the player at playerPath. 0 when
// done, 1 when the folder exists or cannot be written.
int NewGame(const std::string& dir, const std::string& playerPath, std::ostream& out, std::ostream& err);

}  // namespace kl::tool
