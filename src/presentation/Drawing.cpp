// Card drawing: the button layout, the frames, and the picture area composed
// off-screen in BlankPicture and then copied to the window.
#include <algorithm>

#include "presentation/GameWindow.h"
#include "presentation/PictureEffects.h"
#include "presentation/Sprite.h"

namespace kl {

namespace {

constexpr Color kFrameGrey{98, 98, 98};

// Window coordinates of the picture area's top-left corner.
constexpr int kPictureLeft = 5, kPictureTop = 5;

struct ButtonMove {
    int button, left, top;  // -1: keep the grid value
};

// The layout table by button count: moves (lefts and tops before wo and ho
// are added) and the first hidden button (buttons from it up are hidden).
struct Layout {
    std::vector<ButtonMove> moves;
    int firstHidden;
};

const Layout& LayoutFor(int count) {
    static const Layout kLayouts[9] = {
        {{}, 0},
        {{}, 1},
        {{{0, 142, -1}, {1, 279, -1}}, 2},
        {{{0, 70, -1}, {1, 210, -1}, {2, 350, -1}, {3, -1, 333}}, 3},
        {{{0, 210, -1}, {1, 70, 333}, {2, 210, 333}, {3, 350, 333}}, 4},
        {{}, 5},
        {{{0, 70, -1}, {1, 210, -1}, {2, 350, -1}, {3, 70, 333}, {4, 210, -1}, {5, 350, -1}}, 6},
        {{}, 7},
        {{}, 8},
    };
    return kLayouts[std::clamp(count, 0, 8)];
}

}  // namespace

void GameWindow::FixButtons(int count) {
    static const int kGridLeft[4] = {5, 142, 279, 416};
    const int w = wo(), h = ho();
    Rect place[8];
    for (int i = 0; i < 8; ++i) place[i] = {kGridLeft[i % 4] + w, (i < 4 ? 303 : 333) + h, 129, 20};
    Rect size = win.geometry();
    if (count != 0) win.setSize(size.width, 361 + h);
    const Layout& layout = LayoutFor(count);
    for (const ButtonMove& m : layout.moves) {
        if (m.left >= 0) place[m.button].left = m.left + w;
        if (m.top >= 0) place[m.button].top = m.top + h;
    }
    for (int i = 0; i < 8; ++i) {
        win.button(i).setGeometry(place[i]);
        if (i >= layout.firstHidden) win.button(i).setVisible(false);
    }
    if (count == 0) win.setSize(size.width, 301 + h);
}

void GameWindow::DrawBoxes() {
    auto c = CurrentCard();
    if (!c) return;
    Picture& s = win.surface();
    const Color bg = c->BGColor;
    const int w = wo(), h = ho();
    // Where the picture area is shown: the frames lie around it, so that a
    // surface showing the area still does once they are drawn.
    const Picture* blank = drawing.BlankPicture.get();
    const Rect area = blank ? Rect{kPictureLeft, kPictureTop, blank->width(), blank->height()} : Rect{0, 0, 0, 0};
    bool outside = true;
    auto fill = [&](const Rect& r) {
        outside = outside && Intersect(r, area).width <= 0;
        s.fill(r, bg);
    };
    auto frame = [&](const Rect& r, Color col) {
        const Rect inner = Intersect({r.left + 1, r.top + 1, r.width - 2, r.height - 2}, area);
        const bool around = inner == area || Intersect(r, area).width <= 0;
        outside = outside && around;
        s.frameRect(r, col);
    };
    const uint64_t before = s.stamp();
    const DrawingState::FramesDrawn now{c->WidePicture, c->FramePict, c->FrameTxt, w, h, bg, area};
    if (now == drawing.framesDrawn && before == drawing.framesStamp) {
        // The window shows these frames still: nothing drew on it since but
        // the picture area, which they lie around.
        win.update({4, 4, 542 + 2 * w, 293 + h});
        return;
    }
    if (c->WidePicture) {
        frame({4, 4, 542 + 2 * w, 293 + h}, c->FramePict ? kFrameGrey : bg);
    } else {
        fill({273 + w, 4, 4, 293 + h});
        frame({4, 4, 269 + w, 293 + h}, c->FramePict ? kFrameGrey : bg);
        frame({277 + w, 4, 269 + w, 293 + h}, c->FrameTxt ? kFrameGrey : bg);
        frame({278 + w, 5, 266 + w, 290 + h}, Color::white());
    }
    drawing.framesDrawn = now;
    drawing.framesStamp = 0;
    if (outside) {
        drawing.composed.ShownOutside(before, s.stamp());
        drawing.framesStamp = s.stamp();
    }
    win.update({4, 4, 542 + 2 * w, 293 + h});
}

void GameWindow::DrawPicture() {
    if (!drawing.MayDrawpicture || !game.Running) return;
    // Nothing is drawn from a missing or stale off-screen picture.
    if (!drawing.AreaIs(PictureWidth, PictureHeight)) return;
    auto c = CurrentCard();
    if (!c) return;
    Picture& A = *drawing.BlankPicture;
    const int aw = A.width(), ah = A.height();
    const bool partial = drawing.screenchanges == 1 && drawing.drawsmart;
    const Rect sb{drawing.smartbounds[0], drawing.smartbounds[1], drawing.smartbounds[2], drawing.smartbounds[3]};
    // Only what is copied to the window needs composing: after a single
    // sprite move that is the rectangle of smartbounds.
    const Rect area = partial ? Intersect(sb, A.bounds()) : A.bounds();

    if (area.width > 0 && area.height > 0) {
        AreaLayers layers;
        const PicturePtr P = ShownPicture(c);
        layers.picture = P.get();
        layers.pictureStamp = P ? P->stamp() : 0;
        layers.fill = !P || P->width() < aw || P->height() < ah;
        layers.bg = c->BGColor;

        const int top = std::min(sprites.HighestSprite, int(sprites.GameSprites.size()) - 1);
        for (int i = 1; i <= top; ++i) {
            const KLSprite* s = sprites.GameSprites[size_t(i)].get();
            if (!s || !s->TimeToDraw || s->hidden || !s->Final) continue;
            if (!s->TouchesArea(aw, ah) || (drawing.drawsmart && !s->TouchesRect(sb))) continue;
            const Picture& f = *s->Final;
            layers.sprites.push_back({i, &f, f.stamp(), {s->x, s->y, f.width(), f.height()}});
        }

        const KLClickArea* ca = events.CurrentCA.get();
        if (ca && ca->Invert) {
            Point m = win.mousePosition();
            if (ca->InBounds(m.x - kPictureLeft, m.y - kPictureTop)) {
                layers.inverted = true;
                layers.invert = {ca->left, ca->top, ca->width, ca->height};
            }
        }

        // Only the pixels that differ reach the window, and only they are
        // shown again. While nothing else drew on the window since the last
        // copy, they lie in what was recomposed.
        Picture& S = win.surface();
        Rect changed{0, 0, 0, 0};
        auto show = [&](const Rect& r, bool last, const BandPixels& p) {
            Rect got{0, 0, 0, 0};
            if (p.onSurface) {
                got = Intersect({r.left + kPictureLeft, r.top + kPictureTop, r.width, r.height}, S.bounds());
                if (got.width <= 0 || got.height <= 0) got = {0, 0, 0, 0};
            } else {
                const Rect from{r.left - p.left, r.top - p.top, r.width, r.height};
                got = S.copyRectChanges(*p.from, from, r.left + kPictureLeft, r.top + kPictureTop);
            }
            if (got.width > 0) changed = changed.width > 0 ? BoundingBox(changed, got) : got;
            if (last && changed.width > 0) {
                win.update(changed);
                changed = {0, 0, 0, 0};
            }
        };
        // What follows writes the window inside the picture area only.
        const bool framesKept =
            S.stamp() == drawing.framesStamp && drawing.framesDrawn.area == Rect{kPictureLeft, kPictureTop, aw, ah};
        if (partial) drawing.composed.RedrawPart(A, layers, area, S.stamp(), show);
        else drawing.composed.Redraw(A, std::move(layers), S.stamp(), show, {&S, kPictureLeft, kPictureTop});
        drawing.composed.Shown(S.stamp());
        if (framesKept) drawing.framesStamp = S.stamp();
    }
    drawing.screenchanges = 0;
    drawing.drawsmart = false;
    // The movie lies above the picture: drawn again over what was copied.
    DrawMovie();
    DrawAreaOutlines();
}

void GameWindow::Paint() {
    DrawBoxes();
    DrawPicture();
}

}  // namespace kl
