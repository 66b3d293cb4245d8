// The window's one movie: the movie player control TheMovie, made as the
// window opens, and what the window's surface shows of it. The commands and
// the drawing are media/'s (media/MovieCommands.cpp, media/MovieDrawing.cpp).
#pragma once

#include <cstdint>
#include <memory>

#include "base/Types.h"
#include "platform/MoviePlayer.h"
#include "platform/Platform.h"

namespace kl {

struct MovieSlot {
    std::unique_ptr<MoviePlayer> TheMovie;
    bool dragging = false;      // the controller bar's slider is being dragged
    Rect shown{0, 0, 0, 0};     // where the surface shows the movie
    struct Look {
        uint64_t frame = 0;
        bool playing = false;
        int slider = 0;
        bool operator==(const Look&) const = default;
    } drawn;                    // the movie as last drawn
    std::unique_ptr<Timer> timer;  // made when a movie first plays
    bool timerRunning = false;
};

}  // namespace kl
