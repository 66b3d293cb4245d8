/*
 * Grabs a picture, encodes it as a PNG in memory and writes the bytes to a file. take() runs that
 * path once and turns a failure into a flag and a note. PictureArea cuts the wanted part out of a
 * window's surface.
 */
#include "automation/Screenshot.h"

#include <fstream>

#include "presentation/Game.h"
#include "formats/png/Png.h"
#include "platform/Window.h"
#include "presentation/GameWindow.h"
#include "formats/text/Visible.h"

namespace kl {

void Screenshot::take() {
    if (path_.empty() || taken_) return;
    taken_ = true;
    if (WritePng(path_, grab_())) return;
    failed_ = true;
    WriteNote("cannot write " + path_);
}

bool WritePng(const std::string& path, const Picture& picture) {
    const std::string png = EncodePng(picture);
    std::ofstream out(path, std::ios::binary);
    // close() writes out the last buffered bytes, so a full disk may show only in the fail() asked
    // after it.
    return !png.empty() && out.write(png.data(), std::streamsize(png.size())) && (out.close(), !out.fail());
}

Picture PictureArea(Window& window, const Game& game) {
    Picture& surface = window.surface();
    Rect area = game.window ? Rect{5, 5, game.window->PictureWidth, game.window->PictureHeight} : surface.bounds();
    area = Intersect(area, surface.bounds());
    Picture shot(area.width, area.height);
    shot.copyRect(surface, area, 0, 0);
    return shot;
}

}  // namespace kl
