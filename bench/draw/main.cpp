// bench/draw: the cost of redrawing the picture area. A wide card of the
// largest window size with 20 masked sprites: one sprite moving, redrawn
// through smartbounds, against a full redraw; and the full redraw against a
// plain copy of the picture area (the memory-bandwidth floor).
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

#include "presentation/Game.h"
#include "formats/datafile/Records.h"
#include "backends/headless/HeadlessPlatform.h"
#include "presentation/GameWindow.h"
#include "presentation/Sprite.h"

using namespace kl;

namespace {

// Seconds per call of fn, over at least a quarter of a second.
double Time(const std::function<void()>& fn) {
    using Clock = std::chrono::steady_clock;
    for (int i = 0; i < 10; ++i) fn();  // warm up
    long n = 0;
    auto start = Clock::now();
    double elapsed = 0;
    do {
        for (int i = 0; i < 50; ++i) fn();
        n += 50;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    } while (elapsed < 0.25);
    return elapsed / double(n);
}

PicturePtr Pattern(int w, int h, uint32_t seed) {
    auto p = std::make_shared<Picture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p->setPixel(x, y, (uint32_t(x * 7 + y * 3) * 2654435761u) ^ seed);
    return p;
}

// A round mask: opaque inside, a blended rim, clear corners.
PicturePtr RoundMask(int size) {
    auto m = std::make_shared<Picture>(size, size);
    const double r = size / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double dx = x + 0.5 - r, dy = y + 0.5 - r, d = dx * dx + dy * dy;
            uint8_t g = d < (r - 3) * (r - 3) ? 0 : d < r * r ? 128 : 255;
            m->setPixel(x, y, (uint32_t(g) << 16) | (uint32_t(g) << 8) | g);
        }
    return m;
}

}  // namespace

int main() {
    HeadlessPlatform platform;
    Game game(platform);
    game.settings.numcards = 1;
    game.settings.WindowSize = 3;
    game.window = std::make_unique<GameWindow>(game);
    GameWindow& w = *game.window;
    auto card = std::make_shared<KLCard>();
    card->WidePicture = true;
    card->BGColor = {20, 40, 60};
    card->Picture = Pattern(790, 361, 0x123456);
    w.Cards.push_back(card);
    w.Open();
    game.Running = true;
    w.ChangeCard(1);

    const int kSprite = 40;
    for (int i = 1; i <= 20; ++i) {
        auto s = std::make_shared<KLSprite>();
        s->MyPicture = Pattern(kSprite, kSprite, uint32_t(i) * 0x10101);
        s->MyMask = RoundMask(kSprite);
        s->xScale = s->yscale = 100;
        s->x = (i - 1) % 10 * 75 + 10;
        s->y = (i - 1) / 10 * 150 + 60;
        s->TimeToDraw = true;
        s->PreparePicture(game);
        w.sprites.GameSprites[size_t(i)] = s;
    }
    w.sprites.HighestSprite = 20;

    // One sprite moving back and forth by 3 pixels, as MOVESPRITE sets the
    // bounds of a single change: the sprite at its old and new place.
    KLSprite& mover = *w.sprites.GameSprites[5];
    int step = 3;
    auto smart = [&] {
        int oldX = mover.x, newX = oldX + step;
        if (newX > 600 || newX < 10) step = -step;
        mover.x = newX;
        w.drawing.smartbounds = {std::min(oldX, newX), mover.y, std::abs(newX - oldX) + kSprite, kSprite};
        w.drawing.screenchanges = 1;
        w.drawing.drawsmart = true;
        w.DrawPicture();
    };
    auto full = [&] {
        w.drawing.screenchanges = 1;
        w.drawing.drawsmart = false;
        w.DrawPicture();
    };
    // Every sprite moving by one pixel between two full redraws.
    int wobble = 1;
    auto moving = [&] {
        wobble = -wobble;
        for (int i = 1; i <= 20; ++i) w.sprites.GameSprites[size_t(i)]->x += wobble;
        full();
    };
    // The whole area composed afresh (a new card picture), as after a card change.
    auto fresh = [&] {
        card->Picture->setPixel(0, 0, card->Picture->pixel(0, 0));
        full();
    };
    Picture& surface = platform.window().surface();
    const Picture& area = *w.drawing.BlankPicture;
    auto copy = [&] { surface.copyRect(area, area.bounds(), 5, 5); };

    const double tSmart = Time(smart), tFull = Time(full), tCopy = Time(copy);
    const double tMoving = Time(moving), tFresh = Time(fresh);
    w.sprites.HighestSprite = 0;
    const double tBare = Time(full);
    w.sprites.HighestSprite = 20;
    std::printf("picture area %dx%d, 20 masked %dx%d sprites\n", area.width(), area.height(), kSprite, kSprite);
    std::printf("full redraw, nothing changed: %.1f us; plain copy: %.1f us; smart redraw: %.2f us\n", tFull * 1e6,
                tCopy * 1e6, tSmart * 1e6);
    std::printf("smart redraw / full redraw, whole area composed afresh = %.4f\n", tSmart / tFresh);
    std::printf("full redraw, nothing changed / plain copy of the area = %.2f\n", tFull / tCopy);
    std::printf("full redraw, all 20 sprites moved / plain copy of the area = %.2f\n", tMoving / tCopy);
    std::printf("full redraw, whole area composed afresh / plain copy of the area = %.2f\n", tFresh / tCopy);
    std::printf("full redraw without sprites, nothing changed / plain copy of the area = %.2f\n", tBare / tCopy);
    return 0;
}
