// The movie player control on Qt Multimedia: a QMediaPlayer (GStreamer)
// whose frames arrive in a QVideoSink and are painted by a child of the
// window's content area, above the card picture and below the push buttons,
// so grabbing the window shows them.
#pragma once

#include <memory>

#include "platform/MoviePlayer.h"

class QWidget;

namespace kl {

std::unique_ptr<MoviePlayer> MakeQtMovie(QWidget* canvas);

}  // namespace kl
