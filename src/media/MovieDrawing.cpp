// The movie control on the window: its picture (the frame of this moment)
// and its controller bar drawn into the window's surface above the card
// picture, the frame kept up to date while it plays, and the bar's button
// and slider under the mouse.
#include <algorithm>
#include <cmath>

#include "platform/Platform.h"
#include "presentation/GameWindow.h"

namespace kl {

namespace {

constexpr Color kBarFace{221, 221, 221}, kBarLine{128, 128, 128}, kSliderTrack{160, 160, 160};
// How often a playing movie's picture is looked at (the frame changes when due).
constexpr int kFrameCheckMs = 15;

Rect BarRect(const Rect& g) { return {g.left, g.top + g.height - ControllerBarHeight, g.width, ControllerBarHeight}; }
Rect ButtonRect(const Rect& bar) { return {bar.left, bar.top, bar.height, bar.height}; }
Rect SliderRect(const Rect& bar) {
    return {bar.left + bar.height + 4, bar.top + 4, bar.width - bar.height - 8, bar.height - 8};
}
bool Inside(const Rect& r, int x, int y) { return x >= r.left && y >= r.top && x < r.left + r.width && y < r.top + r.height; }

// The bar: a play triangle or two pause bars, and the position slider.
void DrawBar(Picture& s, const Rect& bar, bool playing, double fraction) {
    s.fill(bar, kBarFace);
    s.fill({bar.left, bar.top, bar.width, 1}, kBarLine);
    const Rect b = ButtonRect(bar);
    const Rect in{b.left + 4, b.top + 4, b.width - 8, b.height - 8};
    if (playing) {
        const int w = std::max(in.width / 3, 1);
        s.fill({in.left, in.top, w, in.height}, Color::black());
        s.fill({in.left + in.width - w, in.top, w, in.height}, Color::black());
    } else {
        // A triangle pointing right, its tip at the middle row.
        for (int row = 0; row < in.height; ++row) {
            const int half = std::max(in.height - 1, 1);
            const int dist = std::abs(2 * row - (in.height - 1));
            const int len = std::max(1, in.width * (half - dist + 1) / (half + 1));
            s.fill({in.left, in.top + row, len, 1}, Color::black());
        }
    }
    const Rect sl = SliderRect(bar);
    if (sl.width <= 0) return;
    s.fill({sl.left, sl.top + sl.height / 2 - 1, sl.width, 2}, kSliderTrack);
    const int at = int(double(sl.width) * std::clamp(fraction, 0.0, 1.0));
    s.fill({sl.left + at - 2, sl.top, 5, sl.height}, Color::black());
}

}  // namespace

void GameWindow::DrawMovie() {
    MoviePlayer* m = movie.TheMovie.get();
    Picture& s = win.surface();
    const Rect want = m && m->visible() && m->hasMovie() ? Intersect(m->geometry(), s.bounds()) : Rect{0, 0, 0, 0};
    if (movie.shown.width > 0 && movie.shown.height > 0 && !(movie.shown == want)) {
        // What the movie covered shows again what lies under it.
        const Rect old = movie.shown;
        movie.shown = {0, 0, 0, 0};
        s.fill(old, win.backgroundColor());
        win.update(old);
        Paint();  // may end with DrawMovie, drawing it where it is now
        if (movie.shown == want) return;
    }
    if (want.width <= 0 || want.height <= 0) return;
    const Rect g = m->geometry();
    const bool bar = m->controllerStyle() != 0;
    const Rect picture{g.left, g.top, g.width, std::max(bar ? g.height - ControllerBarHeight : g.height, 0)};
    const Picture* frame = m->currentFrame();
    if (frame && !frame->empty()) {
        if (frame->width() == picture.width && frame->height() == picture.height) s.copyRect(*frame, frame->bounds(), picture.left, picture.top);
        else s.drawScaled(*frame, picture.left, picture.top, picture.width, picture.height);
    } else {
        s.fill(picture, Color::black());
    }
    const bool playing = m->isPlaying();
    const double d = m->duration();
    const double fraction = d > 0 ? m->position() / d : 0;
    if (bar) DrawBar(s, BarRect(g), playing, fraction);
    movie.shown = want;
    movie.drawn = {frame ? frame->stamp() : 0, playing, bar ? int(fraction * 1000) : 0};
    win.update(want);
    // While it plays, or while its frame of this moment is still on its way.
    if (playing || !m->frameSettled()) StartMovieTimer();
}

void GameWindow::ServiceMovie() {
    MoviePlayer* m = movie.TheMovie.get();
    if (!m) return;
    const bool shows = m->visible() && m->hasMovie();
    if (!shows) {
        if (movie.shown.width > 0) DrawMovie();  // taken away: show what was under it
        StopMovieTimer();
        return;
    }
    const Picture* frame = m->currentFrame();
    const bool playing = m->isPlaying();
    const double d = m->duration();
    const MovieSlot::Look now{frame ? frame->stamp() : 0, playing,
                        m->controllerStyle() != 0 && d > 0 ? int(m->position() / d * 1000) : 0};
    if (!(now == movie.drawn) || !(movie.shown == Intersect(m->geometry(), win.surface().bounds()))) DrawMovie();
    if (!playing && m->frameSettled()) StopMovieTimer();
}

void GameWindow::ShowSettledMovie() {
    if (movie.TheMovie) movie.TheMovie->settleFrame();
    ServiceMovie();
}

void GameWindow::StopMovieTimer() {
    if (movie.timer && movie.timerRunning) movie.timer->stop();
    movie.timerRunning = false;
}

void GameWindow::StartMovieTimer() {
    if (!movie.timer) {
        movie.timer = platform.createTimer();
        movie.timer->setCallback([this] { ServiceMovie(); });
    }
    if (!movie.timerRunning) movie.timer->start(kFrameCheckMs);
    movie.timerRunning = true;
}

bool GameWindow::MovieControllerPress(int x, int y) {
    MoviePlayer* m = movie.TheMovie.get();
    if (!m || !m->visible() || !m->hasMovie() || m->controllerStyle() == 0) return false;
    const Rect bar = BarRect(m->geometry());
    if (!Inside(bar, x, y)) return false;
    if (Inside(ButtonRect(bar), x, y)) {
        if (m->isPlaying()) m->stop();
        else m->play();
    } else {
        movie.dragging = true;
        MovieControllerDrag(x);
    }
    DrawMovie();
    return true;
}

void GameWindow::MovieControllerDrag(int x) {
    MoviePlayer* m = movie.TheMovie.get();
    if (!m || !m->hasMovie()) return;
    const Rect sl = SliderRect(BarRect(m->geometry()));
    if (sl.width <= 0 || m->duration() <= 0) return;
    m->setPosition(std::clamp(double(x - sl.left) / double(sl.width), 0.0, 1.0) * m->duration());
    DrawMovie();
}

}  // namespace kl
