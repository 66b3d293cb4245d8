// The picture area recomposed only where something changed: after every
// kind of change the window shows what composing the whole area from the
// rules, pixel by pixel, shows.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "presentation/Helpers.h"
#include "support/ReferenceBlit.h"

namespace kl::test {
namespace {

// A picture whose pixels all differ from their neighbours.
PicturePtr Noise(int w, int h, uint32_t seed) {
    auto p = std::make_shared<Picture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p->setPixel(x, y, (uint32_t(x * 31 + y * 17 + 5) * 2654435761u) ^ seed);
    return p;
}

// A round mask: opaque inside, a blended rim, clear corners.
PicturePtr RoundMask(int size) {
    auto m = std::make_shared<Picture>(size, size);
    const double r = size / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double dx = x + 0.5 - r, dy = y + 0.5 - r, d = dx * dx + dy * dy;
            uint8_t g = d < (r - 3) * (r - 3) ? 0 : d < r * r ? uint8_t(60 + x) : 255;
            m->setPixel(x, y, toRgb({g, g, g}));
        }
    return m;
}

class Compose : public ::testing::Test {
protected:
    TestGame g{2};
    GameWindow& w = g.w();

    // The whole area composed from the rules; with sb, only the sprites
    // touching sb are drawn (a partial redraw's rule).
    Picture Expected(std::optional<Rect> sb = std::nullopt) {
        const int aw = w.PictureWidth, ah = w.PictureHeight;
        Picture a(aw, ah);
        auto c = w.CurrentCard();
        const PicturePtr& P = c->Picture;
        if (!P || P->width() < aw || P->height() < ah) a.fillAll(c->BGColor);
        if (P) ReferenceDraw(a, *P, 0, 0, a.bounds());
        for (int i = 1; i <= w.sprites.HighestSprite; ++i) {
            const KLSprite* s = w.sprites.GameSprites[size_t(i)].get();
            if (!s || !s->TimeToDraw || s->hidden || !s->Final || !s->TouchesArea(aw, ah)) continue;
            if (sb && !s->TouchesRect(*sb)) continue;
            ReferenceDraw(a, *s->Final, s->x, s->y, a.bounds());
        }
        const KLClickArea* ca = w.events.CurrentCA.get();
        if (ca && ca->Invert) {
            Point m = w.win.mousePosition();
            if (ca->InBounds(m.x - 5, m.y - 5)) ReferenceInvert(a, {ca->left, ca->top, ca->width, ca->height});
        }
        return a;
    }

    void FullRedraw() {
        w.drawing.screenchanges = 1;
        w.drawing.drawsmart = false;
        w.DrawPicture();
    }
    // A single sprite move as the sprite commands redraw it.
    void PartialMove(KLSprite& s, int dx, int dy) {
        const int ox = s.x, oy = s.y;
        s.x += dx;
        s.y += dy;
        w.drawing.smartbounds = {std::min(ox, s.x), std::min(oy, s.y), std::abs(dx) + s.Final->width(),
                         std::abs(dy) + s.Final->height()};
        w.drawing.screenchanges = 1;
        w.drawing.drawsmart = true;
        w.DrawPicture();
    }
    KLSprite& sprite(int slot) { return *w.sprites.GameSprites[size_t(slot)]; }
    void Prepare(int slot) { sprite(slot).PreparePicture(g.game); }
};

TEST_F(Compose, EveryChangeShowsTheWholeComposition) {
    g.card(1).Picture = Noise(w.PictureWidth, w.PictureHeight, 0x123456);
    g.card(1).BGColor = {10, 20, 30};
    g.card(2).Picture = Noise(100, 80, 0x654321);
    g.card(2).BGColor = {200, 100, 50};
    w.ChangeCard(1);
    auto ca = std::make_shared<KLClickArea>();
    ca->left = 30;
    ca->top = 25;
    ca->width = ca->height = 40;
    ca->Invert = true;

    // Sprites of every kind: masked, scaled, repeated, flipped and faded.
    PutSprite(g, 1, Noise(40, 40, 1), 10, 10, RoundMask(40));
    auto scaled = PutSprite(g, 2, Noise(30, 20, 2), 100, 40, RoundMask(30));
    scaled->xScale = 150;
    scaled->yscale = 50;
    Prepare(2);
    auto tiled = PutSprite(g, 3, Noise(12, 12, 3), 150, 150, RoundMask(12));
    tiled->xrepeat = 3;
    tiled->yrepeat = 2;
    Prepare(3);
    auto plain = PutSprite(g, 4, Noise(25, 15, 4), 200, 5);
    plain->XFlipped = plain->YFlipped = true;
    plain->fade = 100;
    Prepare(4);

    struct Step {
        const char* name;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"first draw", [] {}},
        {"a sprite moves", [&] { sprite(1).x += 3; }},
        {"a sprite is hidden", [&] { sprite(2).hidden = true; }},
        {"it is shown at a new scale",
         [&] {
             sprite(2).hidden = false;
             sprite(2).xScale = 80;
             Prepare(2);
         }},
        {"a fade changes the picture in place",
         [&] {
             sprite(1).fade = 120;
             Prepare(1);
         }},
        {"a flip of a repeated sprite",
         [&] {
             sprite(3).XFlipped = true;
             Prepare(3);
         }},
        {"the click area is pressed",
         [&] {
             w.events.CurrentCA = ca;
             g.platform.window().setMousePosition({5 + 40, 5 + 40});
         }},
        {"a sprite moves under the pressed area", [&] { sprite(1).x += 20; }},
        {"the mouse leaves the area", [&] { g.platform.window().setMousePosition({5 + 30, 5 + 40}); }},
        {"partial redraws, and a move not redrawn",
         [&] {
             PartialMove(sprite(3), 4, 0);
             sprite(4).y += 30;
             PartialMove(sprite(3), 0, -5);
         }},
        {"partial redraws, then the sprite back where the last full redraw had it",
         [&] {
             PartialMove(sprite(3), 6, 0);
             sprite(3).x -= 6;
         }},
        {"a sprite goes off the area", [&] { sprite(4).x = w.PictureWidth + 5; }},
        {"a higher slot covers a lower one", [&] { PutSprite(g, 6, Noise(20, 20, 6), sprite(1).x + 5, 15); }},
        {"a slot is emptied", [&] { w.sprites.GameSprites[1] = nullptr; }},
        {"the card picture is drawn on", [&] { g.card(1).Picture->fill({50, 50, 30, 30}, {1, 2, 3}); }},
        {"the window is drawn on over the area", [&] { w.win.surface().fill({20, 20, 50, 50}, {9, 9, 9}); }},
        {"the picture area is drawn on", [&] { w.drawing.BlankPicture->fill({0, 0, 60, 60}, {9, 9, 9}); }},
        {"a smaller picture and the background",
         [&] { g.card(1).Picture = Noise(120, 90, 7); }},
        {"the background colour changes", [&] { g.card(1).BGColor = {0, 255, 0}; }},
        {"the card changes", [&] { w.ChangeCard(2); }},
    };
    for (const Step& s : steps) {
        s.act();
        FullRedraw();
        ASSERT_TRUE(PictureArea(w) == Expected()) << s.name;
        FullRedraw();  // nothing changed: the same again
        ASSERT_TRUE(PictureArea(w) == Expected()) << s.name << ", again";
    }
}

TEST_F(Compose, SmartBoundsWithManyChangesDrawOnlyTheSpritesTouchingThem) {
    g.card(1).Picture = Noise(w.PictureWidth, w.PictureHeight, 0x2468);
    w.ChangeCard(1);
    PutSprite(g, 1, Noise(20, 20, 1), 10, 10, RoundMask(20));
    PutSprite(g, 2, Noise(20, 20, 2), 100, 100, RoundMask(20));
    FullRedraw();
    // Two changes since the last redraw: the whole area is copied, but
    // only the sprites touching smartbounds are drawn in it.
    const Rect sb{95, 95, 30, 30};
    w.drawing.smartbounds = {sb.left, sb.top, sb.width, sb.height};
    w.drawing.screenchanges = 2;
    w.drawing.drawsmart = true;
    w.DrawPicture();
    ASSERT_TRUE(PictureArea(w) == Expected(sb));
    FullRedraw();
    ASSERT_TRUE(PictureArea(w) == Expected());
}

TEST_F(Compose, PartialRedrawShowsTheRulesInsideSmartBoundsOnly) {
    g.card(1).Picture = Noise(w.PictureWidth, w.PictureHeight, 0x1357);
    w.ChangeCard(1);
    auto a = PutSprite(g, 1, Noise(30, 30, 1), 20, 20, RoundMask(30));
    auto b = PutSprite(g, 2, Noise(30, 30, 2), 120, 20, RoundMask(30));
    FullRedraw();
    const Picture before = PictureArea(w);
    b->x += 40;  // moved, not redrawn
    PartialMove(*a, 7, 3);
    const Picture shown = PictureArea(w), want = Expected();
    const Rect sb{20, 20, 37, 33};
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const bool in = x >= sb.left && x < sb.left + sb.width && y >= sb.top && y < sb.top + sb.height;
            ASSERT_EQ(shown.pixel(x, y), (in ? want : before).pixel(x, y)) << x << "," << y;
        }
}

// A card change draws the window's frames around the area and then the new
// card's picture: the window shows each card in full, its frames too, also
// when cards share rows of pixels, when the layout goes wide and back, and
// when the window is drawn on between the changes.
TEST_F(Compose, CardChangesShowEachCardAndItsFrames) {
    auto shared = Noise(500, 300, 0x5151);
    auto half = Noise(500, 300, 0x5151);
    half->fill({0, 0, 500, 120}, {7, 7, 7});  // the rows below stay as in `shared`
    struct Step {
        const char* name;
        PicturePtr picture;
        bool wide, framed;
        Color bg;
        Rect drawn;  // drawn on the window before the change (none: empty)
    };
    const Step steps[] = {
        {"a framed card", shared, false, true, {10, 20, 30}, {}},
        {"half of the rows the same", half, false, false, {10, 20, 30}, {}},
        {"the same picture again", half, false, true, {10, 20, 30}, {}},
        {"the window drawn on over the area", shared, false, true, {10, 20, 30}, {0, 0, 300, 300}},
        {"the window drawn on over a frame only", half, false, true, {10, 20, 30}, {0, 0, 5, 300}},
        {"another background", half, false, true, {200, 0, 0}, {}},
        {"wide", shared, true, true, {200, 0, 0}, {}},
        {"wide again", half, true, false, {200, 0, 0}, {0, 0, 300, 300}},
        {"back to the normal layout", shared, false, true, {200, 0, 0}, {}},
        {"no picture", nullptr, false, true, {0, 90, 0}, {}},
    };
    int n = 1;
    for (const Step& s : steps) {
        n = 3 - n;
        KLCard& c = g.card(n);
        c.Picture = s.picture ? std::make_shared<Picture>(*s.picture) : nullptr;
        c.WidePicture = s.wide;
        c.FramePict = s.framed;
        c.BGColor = s.bg;
        w.win.surface().fill(s.drawn, {9, 9, 9});
        w.ChangeCard(n);
        ASSERT_TRUE(PictureArea(w) == Expected()) << s.name;
        const Color frame = s.framed ? Color{98, 98, 98} : s.bg;
        EXPECT_EQ(w.win.surface().color(4, 4), frame) << s.name;
        EXPECT_EQ(w.win.surface().color(4, 100), frame) << s.name;
        EXPECT_EQ(w.win.surface().color(4, 5 + w.PictureHeight), frame) << s.name;
        EXPECT_EQ(w.win.surface().color(5 + w.PictureWidth, 60), frame) << s.name;
        FullRedraw();  // nothing changed: the same again
        ASSERT_TRUE(PictureArea(w) == Expected()) << s.name << ", again";
    }
}

// The area composed afresh goes band by band, reading the card picture
// directly where no sprite lies: sprites ending on every row around the
// band edges, a card picture changed in one row only, and a window or an
// area already drawn on, some of it with the very pixels to come.
TEST_F(Compose, AreaComposedAfreshShowsEveryRowAcrossTheBands) {
    g.card(1).Picture = Noise(w.PictureWidth, w.PictureHeight, 0x777);
    w.ChangeCard(1);
    auto strip = PutSprite(g, 1, Noise(30, 1, 1), 10, 0, MaskOf(30, 1, 100));
    auto tall = PutSprite(g, 2, Noise(20, 20, 2), 100, -19, RoundMask(20));
    FullRedraw();
    for (int y = 0; y < 50; ++y) {
        strip->y = y;
        tall->y = y - 19;  // its last row is y
        g.card(1).Picture->fill({0, y, 50, 1}, {uint8_t(y), 1, 2});
        if (y % 3 == 1) {
            // The window shows some of the coming rows already, and is
            // drawn on in others.
            const Picture want = Expected();
            w.win.surface().copyRect(want, {0, y, w.PictureWidth, 5}, 5, 5 + y);
            w.win.surface().fill({5, 5 + y + 5, 40, 3}, {9, 9, 9});
        } else if (y % 3 == 2) {
            w.drawing.BlankPicture->fill({0, y, 20, 3}, {9, 9, 9});
        }
        FullRedraw();
        ASSERT_TRUE(PictureArea(w) == Expected()) << "row " << y;
    }
}

}  // namespace
}  // namespace kl::test
