// The movie player control of the game window, TheMovie, as the script
// commands drive it: LOADMOVIE places a movie file (hidden, stopped, not
// looping), PLAYMOVIE shows and plays it, STOPMOVIE pauses it where it is,
// LOOPMOVIE turns looping over, KILLMOVIE hides and removes it. Only movie 1
// exists. Card changes leave the movie alone; the end of the game removes it.
#pragma once

#include <string>

#include "platform/MoviePlayer.h"

namespace kl {

class GameWindow;
namespace script {
class Engine;
}

// The movie commands' table (added with the sound commands).
void AddMovieBuiltins(script::Engine& e);

// The control as the window makes it: at left 271, top 324, 8 x 8, with
// controller style 2, hidden and empty.
void SetUpMovieControl(MoviePlayer& movie);

// A script's movie path as a file: an absolute path names the file itself,
// any other is taken relative to the folder that holds the game's
// application. Empty when the text cannot be a path. (The file commands'
// path rule, kept in one small place until they share one routine.)
std::string MovieFolderItem(GameWindow& w, const std::string& path);

// The control's size for a movie of the given picture size: the picture,
// and below it the controller bar unless the style is 0. A movie without a
// picture keeps a bar wide enough to use.
Rect MovieControlBounds(int left, int top, int movieWidth, int movieHeight, int controllerStyle);

}  // namespace kl
