// --screenshot FILE: a PNG of what the player shows, taken once, when the
// events have run out or at the end of the game if that comes first.
#pragma once

#include <functional>
#include <string>

#include "graphics/Picture.h"

namespace kl {

struct Game;
class Window;

class Screenshot {
public:
    // No path: nothing is taken. grab gives the picture the platform shows.
    Screenshot(std::string path, std::function<Picture()> grab) : path_(std::move(path)), grab_(std::move(grab)) {}
    // Writes the file the first time only; a file that cannot be written is
    // named on standard error.
    void take();
    bool failed() const { return failed_; }

private:
    std::string path_;
    std::function<Picture()> grab_;
    bool taken_ = false, failed_ = false;
};

// Writes picture to path as a PNG; false when it cannot be written.
bool WritePng(const std::string& path, const Picture& picture);

// The card picture area of a window's surface (the whole surface before the
// game window exists).
Picture PictureArea(Window& window, const Game& game);

}  // namespace kl
