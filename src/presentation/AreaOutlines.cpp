// --show-areas: the click areas of the card and its buttons outlined on the
// window's surface, each with its number, over what the card shows. Only the
// surface is drawn on: the picture area (BlankPicture) that the composition
// keeps, and that the game's drawing works on, stays as the game made it,
// and every redraw of the area copies its pixels over the outlines, which
// are then drawn again.
#include <string>

#include "presentation/GameWindow.h"

namespace kl {

namespace {

constexpr int kPictureLeft = 5, kPictureTop = 5;
constexpr Color kAreaLine{255, 0, 255}, kOffAreaLine{128, 128, 128}, kButtonLine{0, 140, 255};

// Digits three pixels wide and five high, a row a byte (bit 2 the left pixel):
// small enough for the gaps between the buttons.
constexpr uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// The outline of r (one pixel wide) drawn where it meets clip.
void Outline(Picture& s, const Rect& r, const Rect& clip, Color c) {
    const Rect edges[4] = {{r.left, r.top, r.width, 1},
                           {r.left, r.top + r.height - 1, r.width, 1},
                           {r.left, r.top, 1, r.height},
                           {r.left + r.width - 1, r.top, 1, r.height}};
    for (const Rect& e : edges) {
        const Rect in = Intersect(e, clip);
        if (in.width > 0 && in.height > 0) s.fill(in, c);
    }
}

// The number n in white on a box of colour c, its top-left corner at (x, y);
// returns the box.
Rect Label(Picture& s, int n, int x, int y, const Rect& clip, Color c) {
    const std::string digits = std::to_string(n);
    const Rect box{x, y, int(digits.size()) * 4 + 1, 7};
    const Rect in = Intersect(box, clip);
    if (in.width <= 0 || in.height <= 0) return box;
    s.fill(in, c);
    for (size_t k = 0; k < digits.size(); ++k) {
        const uint8_t* rows = kDigits[digits[k] - '0'];
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (rows[row] & (4 >> col)) {
                    const int px = x + 1 + int(k) * 4 + col, py = y + 1 + row;
                    if (px >= in.left && py >= in.top && px < in.left + in.width && py < in.top + in.height)
                        s.setPixel(px, py, 0xFFFFFFu);
                }
    }
    return box;
}

}  // namespace

void GameWindow::DrawAreaOutlines() {
    if (!game.showAreas) return;
    Picture& s = win.surface();
    const uint64_t before = s.stamp();
    // What the last outlines of the buttons left outside the picture area
    // shows the window's background again (a button may have moved or gone).
    for (const Rect& r : drawing.buttonOutlines) {
        s.fill(r, win.backgroundColor());
        win.update(r);
    }
    drawing.buttonOutlines.clear();
    auto c = CurrentCard();
    if (!c) return;
    const Rect area = Intersect({kPictureLeft, kPictureTop, PictureWidth, PictureHeight}, s.bounds());
    for (size_t i = 1; i < c->ClickAreas.size(); ++i) {
        const KLClickArea* ca = c->ClickAreas[i].get();
        if (!ca) continue;
        const Rect r{ca->left + kPictureLeft, ca->top + kPictureTop, ca->width, ca->height};
        const Color line = ca->enabled ? kAreaLine : kOffAreaLine;
        Outline(s, r, area, line);
        Label(s, ca->clicknum, r.left + 1, r.top + 1, area, line);
        win.update(Intersect(r, area));
    }
    for (int i = 0; i < 8; ++i) {
        PushButton& b = win.button(i);
        if (!b.visible()) continue;
        const Rect g = b.geometry();
        const Rect r{g.left - 1, g.top - 1, g.width + 2, g.height + 2};
        Outline(s, r, s.bounds(), kButtonLine);
        const Rect label = Label(s, i + 1, g.left, g.top + g.height + 1, s.bounds(), kButtonLine);
        drawing.buttonOutlines.push_back(Intersect(r, s.bounds()));
        drawing.buttonOutlines.push_back(Intersect(label, s.bounds()));
        win.update(drawing.buttonOutlines.back());
        win.update(drawing.buttonOutlines[drawing.buttonOutlines.size() - 2]);
    }
    // The frames lie around the picture area and between the buttons'
    // rows: they are shown still if they were.
    if (drawing.framesStamp == before) drawing.framesStamp = s.stamp();
}

}  // namespace kl
