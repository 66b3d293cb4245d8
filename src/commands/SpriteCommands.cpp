// The sprite commands: sprites cloned from the library into the 100 slots,
// then moved, scaled, repeated, flipped, faded, hidden, shown and killed.
// Each change counts in screenchanges; a single move of a sprite already on
// screen asks DrawPicture for a partial redraw of smartbounds.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "presentation/GameEnd.h"
#include "presentation/GameWindow.h"
#include "presentation/Sprite.h"
#include "script/Arguments.h"
#include "presentation/WindowBuiltins.h"
#include "script/Numbers.h"

namespace kl {

namespace {

constexpr int kSlots = 100;

int Saturate(int64_t v) { return int(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

// One sprite command line: its units and the reports of its run.
struct SpriteLine {
    GameWindow& w;
    ScriptRun& run;
    const std::string& line;
    ArgumentSet units;

    SpriteLine(GameWindow& gw, ScriptRun& r, const std::string& l)
        : w(gw), run(r), line(l), units(GameMethods::BreakUpByUnit(r.Args())) {}

    bool running() const { return w.game.Running; }
    // Decided: a unit the line does not have reads as 0 and is not evaluated.
    double Num(size_t k) const { return k <= units.Count() ? w.Math(units.Arg(k)) : 0; }
    Flow Error(const std::string& message) const {
        GameMethods::ShowError(w.game, run.location, line, message);
        return Flow::End;
    }
    Flow InvalidSlot(double v) const { return Error("Invalid sprite number: " + Str(v)); }
    // The sprite in slot v (already in range), or none.
    std::shared_ptr<KLSprite>& Slot(double v) const {
        const size_t n = size_t(TruncToInt(v));
        if (w.sprites.GameSprites.size() <= size_t(kSlots)) w.sprites.GameSprites.resize(kSlots + 1);
        return w.sprites.GameSprites[n];
    }
    // The no-redraw unit k: absent, or anything but exactly 1, redraws.
    // `smart` is the partial redraw request of a move.
    Flow Redraw(size_t k, bool smart = false) const {
        if (k <= units.Count() && Num(k) == 1) return Flow::Next;
        if (!running()) return Flow::End;
        if (smart && w.drawing.screenchanges == 1) w.drawing.drawsmart = true;
        w.DrawPicture();
        w.win.flush();
        return Flow::Next;
    }
};

bool InRange(double v) { return v >= 1 && v <= kSlots; }

// The common frame: slot, `valueCount` value units, the slot checks, the
// change, the redraw decision.
template <size_t N, class Change>
Flow SpriteChange(GameWindow& w, ScriptRun& run, const std::string& line,
                  const char* missing, Change change) {
    SpriteLine l(w, run, line);
    double v = l.Num(1);
    if (!l.running()) return Flow::End;
    int values[N > 0 ? N : 1] = {};
    for (size_t k = 0; k < N; ++k) {
        values[k] = TruncToInt(l.Num(k + 2));
        if (!l.running()) return Flow::End;
    }
    if (!InRange(v)) return l.InvalidSlot(v);
    std::shared_ptr<KLSprite>& slot = l.Slot(v);
    if (!slot) return l.Error(missing);
    std::shared_ptr<KLSprite> s = slot;  // kept while the change runs
    return change(l, v, *s, values);
}

// Adds the change and takes the redraw decision after the N value units.
template <size_t N>
Flow Changed(const SpriteLine& l) {
    ++l.w.drawing.screenchanges;
    return l.Redraw(N + 2);
}

// MOVESPRITE and PUSHSPRITE: the rectangle covering the old and new places
// becomes the partial redraw when no other change is waiting.
Flow Move(const SpriteLine& l, KLSprite& s, int64_t nx, int64_t ny, bool push) {
    GameWindow& w = l.w;
    const bool wasShown = s.TimeToDraw;
    s.TimeToDraw = true;
    ++w.drawing.screenchanges;
    const int newX = Saturate(nx), newY = Saturate(ny);
    if (w.drawing.screenchanges == 1) {
        const int64_t fw = s.Final ? s.Final->width() : 0, fh = s.Final ? s.Final->height() : 0;
        auto span = [](int64_t from, int64_t to, int64_t size, int& start, int& length) {
            start = int(std::min(from, to));
            length = Saturate((from < to ? to - from : from - to) + size);
        };
        span(s.x, newX, fw, w.drawing.smartbounds[0], w.drawing.smartbounds[2]);
        span(s.y, newY, fh, w.drawing.smartbounds[1], w.drawing.smartbounds[3]);
    }
    s.x = newX;
    s.y = newY;
    return l.Redraw(4, push || wasShown);
}

// CREATESPRITE and RECREATESPRITE up to the clone: the slot value, the
// library sprite (its name is tested before the slot).
struct Creation {
    double v = 0;
    std::shared_ptr<KLSprite> library;
};
Flow Create(const SpriteLine& l, Creation& c) {
    c.v = l.Num(1);
    if (!l.running()) return Flow::End;
    std::string name = l.units.Count() >= 2 ? l.w.ProcessString(l.units.Arg(2)) : std::string();
    if (!l.running()) return Flow::End;
    c.library = l.w.sprites.Find(name);
    if (!c.library) return l.Error("No sprite by the name of \"" + name + "\".");
    // The library's pictures are decoded on first use. A small picture may
    // declare a frame of 8192 x 8192: what decoding will make must fit in
    // the memory budget before it is made.
    l.w.engine.CheckGrowth(c.library->PendingBytes());
    c.library->Decode();
    if (!InRange(c.v)) return l.InvalidSlot(c.v);
    return Flow::Next;
}

}  // namespace

Flow Cmd_CREATESPRITE(GameWindow& w, ScriptRun& run, const std::string& line) {
    SpriteLine l(w, run, line);
    Creation c;
    if (Create(l, c) == Flow::End) return Flow::End;
    auto s = c.library->Clone();
    s->xScale = s->yscale = 100;
    s->PreparePicture(w.game);
    s->hidden = false;
    l.Slot(c.v) = s;
    if (w.sprites.HighestSprite < c.v) w.sprites.HighestSprite = TruncToInt(c.v);
    return Flow::Next;
}

Flow Cmd_RECREATESPRITE(GameWindow& w, ScriptRun& run, const std::string& line) {
    SpriteLine l(w, run, line);
    Creation c;
    if (Create(l, c) == Flow::End) return Flow::End;
    std::shared_ptr<KLSprite>& slot = l.Slot(c.v);
    // Decided: an empty slot has no placement to keep; it is reported as the
    // other changes of a missing sprite are.
    if (!slot) return l.Error("Tried to RECREATE a SPRITE that was never made!");
    std::shared_ptr<KLSprite> old = slot;
    auto s = c.library->Clone();
    // The old Final may be reused, unless its mask would outlive the mask it came from.
    if (!(old->MyMask && !s->MyMask)) s->Final = old->Final;
    s->xScale = old->xScale;
    s->yscale = old->yscale;
    s->XFlipped = old->XFlipped;
    s->YFlipped = old->YFlipped;
    s->xrepeat = old->xrepeat;
    s->yrepeat = old->yrepeat;
    s->x = old->x;
    s->y = old->y;
    slot = s;
    s->PreparePicture(w.game);
    s->hidden = false;
    s->TimeToDraw = true;
    ++w.drawing.screenchanges;
    return l.Redraw(3);
}

Flow Cmd_MOVESPRITE(GameWindow& w, ScriptRun& run, const std::string& line) {
    return SpriteChange<2>(w, run, line, "Tried to move a sprite that does not exist!",
                           [](const SpriteLine& l, double, KLSprite& s, const int* v) {
                               return Move(l, s, v[0], v[1], false);
                           });
}

Flow Cmd_PUSHSPRITE(GameWindow& w, ScriptRun& run, const std::string& line) {
    return SpriteChange<2>(w, run, line, "Tried to move a sprite that was never made!",
                           [](const SpriteLine& l, double, KLSprite& s, const int* v) {
                               return Move(l, s, int64_t(s.x) + v[0], int64_t(s.y) + v[1], true);
                           });
}

Flow Cmd_FADESPRITE(GameWindow& w, ScriptRun& run, const std::string& line) {
    return SpriteChange<1>(w, run, line, "Tried to FADE a SPRITE that was never made!",
                           [&](const SpriteLine& l, double, KLSprite& s, const int* v) {
                               s.TimeToDraw = true;
                               s.fade = v[0];
                               s.PreparePicture(w.game);
                               return Changed<1>(l);
                           });
}

namespace {

// XREPEATSPRITE and YREPEATSPRITE.
Flow Repeat(GameWindow& w, ScriptRun& run, const std::string& line, bool horizontal, const char* missing) {
    return SpriteChange<1>(w, run, line, missing, [&](const SpriteLine& l, double, KLSprite& s, const int* v) {
        s.TimeToDraw = true;
        (horizontal ? s.xrepeat : s.yrepeat) = v[0];
        s.PreparePicture(w.game);
        return Changed<1>(l);
    });
}

// XSCALESPRITE, YSCALESPRITE and SCALESPRITE: the picture is rebuilt only
// when a scale changes.
Flow Scale(GameWindow& w, ScriptRun& run, const std::string& line, bool x, bool y,
           const char* missing) {
    return SpriteChange<1>(w, run, line, missing,
                           [&](const SpriteLine& l, double, KLSprite& s, const int* v) {
                               s.TimeToDraw = true;
                               if ((x && s.xScale != v[0]) || (y && s.yscale != v[0])) {
                                   if (x) s.xScale = v[0];
                                   if (y) s.yscale = v[0];
                                   s.PreparePicture(w.game);
                               }
                               return Changed<1>(l);
                           });
}

// XFLIPSPRITE and YFLIPSPRITE: only the value 1 flips.
Flow Flip(GameWindow& w, ScriptRun& run, const std::string& line, bool horizontal, const char* missing) {
    return SpriteChange<1>(w, run, line, missing, [&](const SpriteLine& l, double, KLSprite& s, const int* v) {
        s.TimeToDraw = true;
        (horizontal ? s.XFlipped : s.YFlipped) = v[0] == 1;
        s.PreparePicture(w.game);
        return Changed<1>(l);
    });
}

// HIDESPRITE and SHOWSPRITE.
Flow Hide(GameWindow& w, ScriptRun& run, const std::string& line, bool hidden, const char* missing) {
    return SpriteChange<0>(w, run, line, missing, [&](const SpriteLine& l, double, KLSprite& s, const int*) {
        s.hidden = hidden;
        return Changed<0>(l);
    });
}

}  // namespace

Flow Cmd_XREPEATSPRITE(GameWindow& w, ScriptRun& run, const std::string& line) {
    return Repeat(w, run, line, true, "Tried to XREPEAT a SPRITE that was never made!");
}
Flow Cmd_YREPEATSPRITE(GameWindow& w, ScriptRun& run, const std::string& line) {
    return Repeat(w, run, line, false, "Tried to YREPEAT a SPRITE that was never made!");
}
Flow Cmd_XSCALESPRITE(GameWindow& w, ScriptRun& run, const std::string& line) {
    return Scale(w, run, line, true, false, "Tried to XSCALE a SPRITE that was never made!");
}
Flow Cmd_YSCALESPRITE(GameWindow& w, ScriptRun& run, const std::string& line) {
    return Scale(w, run, line, false, true, "Tried to YSCALE a SPRITE that was never made!");
}
Flow Cmd_SCALESPRITE(GameWindow& w, ScriptRun& run, const std::string& line) {
    return Scale(w, run, line, true, true, "Tried to SCALE a SPRITE that was never made!");
}
Flow Cmd_XFLIPSPRITE(GameWindow& w, ScriptRun& run, const std::string& line) {
    return Flip(w, run, line, true, "Tried to XFLIP a SPRITE that was never made!");
}
Flow Cmd_YFLIPSPRITE(GameWindow& w, ScriptRun& run, const std::string& line) {
    return Flip(w, run, line, false, "Tried to YFLIP a SPRITE that was never made!");
}
Flow Cmd_HIDESPRITE(GameWindow& w, ScriptRun& run, const std::string& line) {
    return Hide(w, run, line, true, "Tried to hide a sprite that does not exist!");
}
Flow Cmd_SHOWSPRITE(GameWindow& w, ScriptRun& run, const std::string& line) {
    return Hide(w, run, line, false, "Tried to show a sprite that does not exist!");
}

Flow Cmd_KILLSPRITE(GameWindow& w, ScriptRun& run, const std::string& line) {
    return SpriteChange<0>(w, run, line, "Tried to KILL a sprite that does not exist!",
                           [&](const SpriteLine& l, double v, KLSprite& s, const int*) {
                               s.Final = nullptr;
                               s.TimeToDraw = false;
                               l.Slot(v) = nullptr;
                               // Compared with the slot value itself: KILLSPRITE 5.5 leaves 5.
                               if (w.sprites.HighestSprite == v) --w.sprites.HighestSprite;
                               return Changed<0>(l);
                           });
}

namespace {
const KeywordRow kRows[] = {
    {"CREATESPRITE", Match::Whole, OnWindow<Cmd_CREATESPRITE>, {}, 2, 2},
    {"RECREATESPRITE", Match::Whole, OnWindow<Cmd_RECREATESPRITE>, {}, 2, 3},
    {"MOVESPRITE", Match::Whole, OnWindow<Cmd_MOVESPRITE>, {}, 3, 4},
    {"PUSHSPRITE", Match::Whole, OnWindow<Cmd_PUSHSPRITE>, {}, 3, 4},
    {"FADESPRITE", Match::Whole, OnWindow<Cmd_FADESPRITE>, {}, 2, 3},
    {"XREPEATSPRITE", Match::Whole, OnWindow<Cmd_XREPEATSPRITE>, {}, 2, 3},
    {"YREPEATSPRITE", Match::Whole, OnWindow<Cmd_YREPEATSPRITE>, {}, 2, 3},
    {"XSCALESPRITE", Match::Whole, OnWindow<Cmd_XSCALESPRITE>, {}, 2, 3},
    {"YSCALESPRITE", Match::Whole, OnWindow<Cmd_YSCALESPRITE>, {}, 2, 3},
    {"SCALESPRITE", Match::Whole, OnWindow<Cmd_SCALESPRITE>, {}, 2, 3},
    {"XFLIPSPRITE", Match::Whole, OnWindow<Cmd_XFLIPSPRITE>, {}, 2, 3},
    {"YFLIPSPRITE", Match::Whole, OnWindow<Cmd_YFLIPSPRITE>, {}, 2, 3},
    {"HIDESPRITE", Match::Whole, OnWindow<Cmd_HIDESPRITE>, {}, 1, 2},
    {"SHOWSPRITE", Match::Whole, OnWindow<Cmd_SHOWSPRITE>, {}, 1, 2},
    {"KILLSPRITE", Match::Whole, OnWindow<Cmd_KILLSPRITE>, {}, 1, 2},
};
}  // namespace

std::span<const KeywordRow> SpriteCommandRows() { return kRows; }

}  // namespace kl
