// The shapes of QuickDraw turned into the picture pixels they cover: a pixel
// is inside a shape when its centre is. Frames are the shape less the shape
// inset by the pen size.
#include <algorithm>
#include <cmath>
#include <functional>

#include "formats/pict/PictCanvas.h"

namespace kl::pict {

namespace {

// Turns QuickDraw shapes and regions into Coverage bitmaps in picture pixels. The coverage
// builders map their coordinates through the canvas, ask cv.cover for a bitmap and set bytes to 1
// only within the bounds it returns. Boxes, ovals and arcs share fillBox, which tests pixel
// centres; lines stamp the pen along a path; polygons fill by scan line; regions decode inversion
// points. Lines and polygons charge their work to the canvas and stop once it is exhausted, so
// their coverage can be partial.
struct Box {
    double l, t, r, b;
};

Box boxOf(Canvas& cv, const QdRect& q) { return {cv.mapX(q.left), cv.mapY(q.top), cv.mapX(q.right), cv.mapY(q.bottom)}; }

// The pen's size in picture pixels (0 when the pen draws nothing).
double penW(Canvas& cv) { return cv.st.penW <= 0 ? 0 : std::max(1.0, std::round(cv.st.penW * cv.scaleX())); }
// A positive pen never rounds away: 1 unit at scale 0.3 rounds to 0 and is raised to 1. That
// leaves 0 to mean a pen that draws nothing, which callers test for.
double penH(Canvas& cv) { return cv.st.penH <= 0 ? 0 : std::max(1.0, std::round(cv.st.penH * cv.scaleY())); }

// The box is widened to whole pixels so that no centre is missed: 2.3 to 5.6 tests columns 2 to 5,
// whose centres are 2.5 to 5.5.
Coverage fillBox(Canvas& cv, const Box& b, const std::function<bool(double, double)>& inside) {
    Coverage c = cv.cover(int64_t(std::floor(b.l)), int64_t(std::floor(b.t)), int64_t(std::ceil(b.r)),
                          int64_t(std::ceil(b.b)));
    for (int y = c.y0; y < c.y0 + c.h; ++y)
        for (int x = c.x0; x < c.x0 + c.w; ++x)
            if (inside(x + 0.5, y + 0.5)) c.at(x, y) = 1;
    return c;
}

// Left and top edges are inside, right and bottom are not, so boxes that share an edge never both
// claim a pixel.
bool inBox(const Box& b, double x, double y) { return x >= b.l && x < b.r && y >= b.t && y < b.b; }

// A pen wider than half the box turns it inside out: 0 to 4 inset by 3 gives 3 to 1. The inside
// tests find no point in such a box, so the frame comes out solid.
Box inset(const Box& b, double dx, double dy) { return {b.l + dx, b.t + dy, b.r - dx, b.b - dy}; }

bool inOval(const Box& b, double x, double y) {
    const double rx = (b.r - b.l) / 2, ry = (b.b - b.t) / 2;
    // Catches flat and inside-out boxes before the divisions below.
    if (rx <= 0 || ry <= 0) return false;
    const double dx = (x - (b.l + rx)) / rx, dy = (y - (b.t + ry)) / ry;
    return dx * dx + dy * dy <= 1.0;
}

bool inRoundRect(const Box& b, double a, double c, double x, double y) {
    if (!inBox(b, x, y)) return false;
    const double rx = (b.r - b.l) / 2, ry = (b.b - b.t) / 2;
    // Radii stop at half the box, where the corners meet and the shape is an oval.
    a = std::min(a, rx), c = std::min(c, ry);
    if (a <= 0 || c <= 0) return true;
    // How far the point lies past the straight part of the side, as a share of the radius. In a
    // box 0 to 20 with radius 4, x = 18.5 gives (8.5 - 6) / 4 = 0.625; between 4 and 16 it is 0.
    const double dx = std::max(0.0, std::abs(x - (b.l + rx)) - (rx - a)) / a;
    const double dy = std::max(0.0, std::abs(y - (b.t + ry)) - (ry - c)) / c;
    return dx * dx + dy * dy <= 1.0;
}

}  // namespace

Coverage RectCoverage(Canvas& cv, const QdRect& r, bool frame) {
    const Box b = boxOf(cv, r);
    const Box in = inset(b, penW(cv), penH(cv));
    // A pen with either side zero draws no frame at all, not just the other pair of edges.
    if (frame && (penW(cv) == 0 || penH(cv) == 0)) return Coverage{};
    return fillBox(cv, b, [&](double x, double y) { return inBox(b, x, y) && !(frame && inBox(in, x, y)); });
}

Coverage OvalCoverage(Canvas& cv, const QdRect& r, bool frame) {
    const Box b = boxOf(cv, r);
    const Box in = inset(b, penW(cv), penH(cv));
    if (frame && (penW(cv) == 0 || penH(cv) == 0)) return Coverage{};
    return fillBox(cv, b, [&](double x, double y) { return inOval(b, x, y) && !(frame && inOval(in, x, y)); });
}

Coverage RoundRectCoverage(Canvas& cv, const QdRect& r, int ovalW, int ovalH, bool frame) {
    const Box b = boxOf(cv, r);
    const double pw = penW(cv), ph = penH(cv);
    // The oval's full width and height are halved into corner radii.
    const double a = ovalW * cv.scaleX() / 2, c = ovalH * cv.scaleY() / 2;
    const Box in = inset(b, pw, ph);
    if (frame && (pw == 0 || ph == 0)) return Coverage{};
    return fillBox(cv, b, [&](double x, double y) {
        // The inner corner radius shrinks by the pen: 10 with a pen of 3 leaves 7. At zero or
        // below, inRoundRect makes the inner corner square.
        return inRoundRect(b, a, c, x, y) && !(frame && inRoundRect(in, a - pw, c - ph, x, y));
    });
}

// A frame is the curved band only; the two straight radii are not drawn.
Coverage ArcCoverage(Canvas& cv, const QdRect& r, int start, int arc, bool frame) {
    const Box b = boxOf(cv, r);
    const Box in = inset(b, penW(cv), penH(cv));
    if (frame && (penW(cv) == 0 || penH(cv) == 0)) return Coverage{};
    // A backward sweep becomes a forward one from its other end: start 90, arc -30 becomes start
    // 60, arc 30.
    if (arc < 0) start += arc, arc = -arc;
    const bool full = arc >= 360;
    // Brings any start into 0 up to 360; -90 becomes 270.
    const double s = std::fmod(std::fmod(double(start), 360.0) + 360.0, 360.0);
    const double cx = (b.l + b.r) / 2, cy = (b.t + b.b) / 2, rx = (b.r - b.l) / 2, ry = (b.b - b.t) / 2;
    return fillBox(cv, b, [&](double x, double y) {
        // This must come first: inOval refuses zero radii, which the angle below divides by.
        if (!inOval(b, x, y) || (frame && inOval(in, x, y))) return false;
        if (full) return true;
        // Angles run clockwise from twelve o'clock, scaled to the rectangle.
        double ang = std::atan2((x - cx) / rx, -(y - cy) / ry) * 180.0 / M_PI;
        // Adding 720 keeps the value positive before the wrap. With start 350 and arc 20, an angle
        // of 5 gives 375, wraps to 15 and is inside.
        return std::fmod(ang - s + 720.0, 360.0) < arc;
    });
}

// Adds to what c already holds, so polygon frames can gather their sides in one bitmap. The pen
// hangs right of and below each point of the path.
void AddLine(Canvas& cv, Coverage& c, int ax, int ay, int bx, int by) {
    const int64_t pw = int64_t(penW(cv)), ph = int64_t(penH(cv));
    if (pw == 0 || ph == 0 || c.empty()) return;
    int64_t x = int64_t(std::floor(cv.mapX(ax))), y = int64_t(std::floor(cv.mapY(ay)));
    const int64_t x1 = int64_t(std::floor(cv.mapX(bx))), y1 = int64_t(std::floor(cv.mapY(by)));
    // Integer error stepping, with dy kept negative. From 0,0 to 4,2 the path is 0,0, 1,1, 2,1,
    // 3,2, 4,2.
    const int64_t dx = std::abs(x1 - x), dy = -std::abs(y1 - y), sx = x < x1 ? 1 : -1, sy = y < y1 ? 1 : -1;
    int64_t err = dx + dy;
    auto stamp = [&](int64_t px, int64_t py) {
        const int64_t l = std::max<int64_t>(px, c.x0), r = std::min<int64_t>(px + pw, c.x0 + c.w);
        const int64_t t = std::max<int64_t>(py, c.y0), b = std::min<int64_t>(py + ph, c.y0 + c.h);
        // The 1 charges a step even when the stamp falls wholly outside c.
        cv.spend(1 + std::max<int64_t>(0, r - l) * std::max<int64_t>(0, b - t));
        for (int64_t yy = t; yy < b; ++yy)
            for (int64_t xx = l; xx < r; ++xx) c.at(int(xx), int(yy)) = 1;
    };
    while (!cv.exhausted()) {
        stamp(x, y);
        // Tested after the stamp, so a line within a single pixel still leaves one pen mark.
        if (x == x1 && y == y1) break;
        const int64_t e2 = 2 * err;
        if (e2 >= dy) err += dy, x += sx;
        if (e2 <= dx) err += dx, y += sy;
    }
}

Coverage LineCoverage(Canvas& cv, int ax, int ay, int bx, int by) {
    const double pw = penW(cv), ph = penH(cv);
    if (pw == 0 || ph == 0) return Coverage{};
    // The far edges grow by the pen, which hangs right and down from the end points.
    Coverage c = cv.cover(int64_t(std::floor(std::min(cv.mapX(ax), cv.mapX(bx)))),
                          int64_t(std::floor(std::min(cv.mapY(ay), cv.mapY(by)))),
                          int64_t(std::floor(std::max(cv.mapX(ax), cv.mapX(bx)))) + int64_t(pw),
                          int64_t(std::floor(std::max(cv.mapY(ay), cv.mapY(by)))) + int64_t(ph));
    AddLine(cv, c, ax, ay, bx, by);
    return c;
}

Coverage PolyCoverage(Canvas& cv, const std::vector<std::pair<int, int>>& pts, const QdRect& box, bool frame) {
    if (pts.empty()) return Coverage{};
    if (frame) {
        QdRect grown = box;
        grown.right += std::max(1, cv.st.penW);
        grown.bottom += std::max(1, cv.st.penH);
        int minX = box.left, minY = box.top, maxX = grown.right, maxY = grown.bottom;
        for (auto [h, v] : pts) minX = std::min(minX, h), minY = std::min(minY, v),
                                maxX = std::max(maxX, h + cv.st.penW), maxY = std::max(maxY, v + cv.st.penH);
        Coverage c = cv.cover(int64_t(std::floor(cv.mapX(minX))), int64_t(std::floor(cv.mapY(minY))),
                              int64_t(std::ceil(cv.mapX(maxX))), int64_t(std::ceil(cv.mapY(maxY))));
        // Only the given points are joined: an open outline stays open, and a single point draws
        // nothing.
        for (size_t i = 1; i < pts.size() && !cv.exhausted(); ++i)
            AddLine(cv, c, pts[i - 1].first, pts[i - 1].second, pts[i].first, pts[i].second);
        return c;
    }
    int minX = pts[0].first, minY = pts[0].second, maxX = minX, maxY = minY;
    for (auto [h, v] : pts) minX = std::min(minX, h), minY = std::min(minY, v), maxX = std::max(maxX, h),
                            maxY = std::max(maxY, v);
    Coverage c = cv.cover(int64_t(std::floor(cv.mapX(minX))), int64_t(std::floor(cv.mapY(minY))),
                          int64_t(std::ceil(cv.mapX(maxX))), int64_t(std::ceil(cv.mapY(maxY))));
    std::vector<PointD> p;
    for (auto [h, v] : pts) p.push_back({cv.mapX(h), cv.mapY(v)});
    if (p.front().x != p.back().x || p.front().y != p.back().y) p.push_back(p.front());  // filling closes it
    std::vector<double> xs;
    for (int y = c.y0; y < c.y0 + c.h && !cv.exhausted(); ++y) {
        const double cy = y + 0.5;
        xs.clear();
        for (size_t i = 1; i < p.size(); ++i) {
            const PointD a = p[i - 1], b = p[i];
            // Counting an end on the scan line for one side only keeps the crossings even at
            // corners. It also skips level edges, which would divide by zero.
            if ((a.y <= cy) != (b.y <= cy)) xs.push_back(a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        cv.spend(int64_t(p.size()));
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            // The first column whose centre is at or past the crossing: crossings 1.2 and 4.7 fill
            // columns 1 to 4.
            const int from = std::max(c.x0, int(std::ceil(xs[i] - 0.5)));
            const int to = std::min(c.x0 + c.w, int(std::ceil(xs[i + 1] - 0.5)));
            for (int x = from; x < to; ++x) c.at(x, y) = 1;
        }
    }
    return c;
}

// The caller has already read the size word; size counts it and the 8-byte box, hence the minimum
// of 10.
bool ReadRegion(ByteReader& r, unsigned size, Canvas& cv, Coverage& out, QdRect* bounds) {
    if (size < 10) return false;
    const QdRect box = readRect(r);
    // Taking all the data at once leaves r after the region even when the points are not decoded.
    std::string_view data = r.bytes(size - 10, "a region");
    if (!r.ok()) return false;
    if (bounds) *bounds = box;
    const Canvas::PixRect pr = cv.pixRect(box);
    out = cv.cover(pr.left, pr.top, pr.right, pr.bottom);
    if (size == 10) {
        std::fill(out.on.begin(), out.on.end(), 1);
        return true;
    }
    if (out.empty()) return true;
    // Each inversion point flips every pixel right of and below it: keep,
    // per column, the parity of the points met so far, and sum it along a row.
    ByteReader d(data, "a region");
    // Points left of the bitmap clamp to column 0 and flip the whole row; those past the right
    // edge land in the spare last column and flip nothing.
    std::vector<uint8_t> parity(size_t(out.w) + 1, 0);
    int64_t nextY = 0;
    bool more = true;
    auto readLine = [&]() {
        const int v = d.s16();
        if (!d.ok() || v == 0x7FFF) return false;
        nextY = cv.pixY(v);
        return true;
    };
    more = readLine();
    for (int y = out.y0; y < out.y0 + out.h; ++y) {
        // A loop, since several region rows can map to one pixel row, and rows above the bitmap
        // still count.
        while (more && nextY <= y) {
            for (;;) {
                const int h = d.s16();
                if (!d.ok() || h == 0x7FFF) break;
                const int64_t x = std::clamp<int64_t>(cv.pixX(h) - out.x0, 0, out.w);
                parity[size_t(x)] ^= 1;
            }
            if (!d.ok()) return false;
            more = readLine();
        }
        uint8_t on = 0;
        for (int x = 0; x < out.w; ++x) {
            // Points at columns 2 and 5 turn on 2, 3 and 4. Parity carries over to rows without
            // points of their own.
            on ^= parity[size_t(x)];
            out.on[size_t(y - out.y0) * size_t(out.w) + size_t(x)] = on;
        }
    }
    return true;
}

// Keeps a region pixel when one of the eight pixels a pen's size away is outside. With a pen of 2,
// a tall block over columns 0 to 9 keeps 0, 1, 8 and 9 in its middle rows.
Coverage FrameOf(Canvas& cv, const Coverage& rg) {
    const int pw = int(penW(cv)), ph = int(penH(cv));
    if (pw == 0 || ph == 0 || rg.empty()) return Coverage{};
    Coverage c = cv.cover(rg.x0, rg.y0, rg.x0 + rg.w, rg.y0 + rg.h);
    if (c.empty()) return c;
    // Beyond the bitmap counts as outside, and the bounds are checked before at() is called.
    auto in = [&](int x, int y) { return x >= rg.x0 && y >= rg.y0 && x < rg.x0 + rg.w && y < rg.y0 + rg.h && rg.at(x, y); };
    for (int y = rg.y0; y < rg.y0 + rg.h; ++y)
        for (int x = rg.x0; x < rg.x0 + rg.w; ++x)
            if (rg.at(x, y) && (!in(x - pw, y) || !in(x + pw, y) || !in(x, y - ph) || !in(x, y + ph) ||
                                !in(x - pw, y - ph) || !in(x + pw, y + ph) || !in(x - pw, y + ph) || !in(x + pw, y - ph)))
                c.at(x, y) = 1;
    return c;
}

}  // namespace kl::pict
