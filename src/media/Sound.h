// A game sound: a classic sound resource stored in the data file, or a
// QuickTime movie file (stored, or a separate file beside the data file).
#pragma once

#include <memory>
#include <string>

namespace kl {

struct KLSound {
    std::string data;
    std::string name;
    bool isQuickTimeSound = false;
    bool prepared = false;
    double movieDuration = 0;
    std::string soundFolderItem;  // path of the separate file, or empty
};

}  // namespace kl
