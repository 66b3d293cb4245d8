// The numeric sprite queries of GetVariable: a slot's sprite, its size,
// scales, repeat counts, position and fade, and the two touching tests.
#include <cstdint>
#include <string_view>

#include "presentation/WindowBuiltins.h"
#include "presentation/Sprite.h"
#include "script/Numbers.h"

namespace kl {

namespace {

// The sprite of slot n, or none for an empty slot or a number outside 1 to 100.
const KLSprite* SpriteIn(const SpriteSlots& slots, int n) {
    if (n < 1 || n > 100 || size_t(n) >= slots.GameSprites.size()) return nullptr;
    return slots.GameSprites[size_t(n)].get();
}

int64_t Width(const KLSprite& s) { return s.Final ? s.Final->width() : 0; }
int64_t Height(const KLSprite& s) { return s.Final ? s.Final->height() : 0; }

// The answer of a one-slot query about s.
double Field(std::string_view name, const KLSprite* s) {
    if (name == "SPRITEVALID") return s ? 1 : 0;
    if (!s) return 0;
    if (name == "SPRITEX") return s->x;
    if (name == "SPRITEY") return s->y;
    if (!s->Final) return 0;
    if (name == "SPRITEWIDTH") return s->Final->width();
    if (name == "SPRITEHEIGHT") return s->Final->height();
    if (name == "SPRITESCALE") return s->xScale == s->yscale ? s->xScale : -1;
    if (name == "SPRITEXSCALE") return s->xScale;
    if (name == "SPRITEYSCALE") return s->yscale;
    if (name == "SPRITEXREPEAT") return s->xrepeat;
    if (name == "SPRITEYREPEAT") return s->yrepeat;
    return s->fade;  // SPRITEFADE
}

// The touching tests' arguments, evaluated one by one; an invalid or empty
// slot is reported with the operand as the statement.
struct TouchArgs {
    GameWindow& w;
    const Call& c;
    // Decided: a missing argument reads as 0 and is not evaluated.
    int Num(size_t k) const { return k <= c.Count() ? TruncToInt(w.Math(c.Arg(k))) : 0; }
    const KLSprite* Sprite(size_t k) const {
        int n = Num(k);
        if (!w.game.Running) return nullptr;
        const KLSprite* s = SpriteIn(w.sprites, n);
        if (!s) {
            w.engine.DeathLoc = w.engine.ScriptLocation;
            w.game.Running = false;
            w.engine.Error(c.operand, "Invalid sprite number: " + Str(n));
        }
        return s;
    }
};

// Rectangles that only share an edge do not touch.
double Touching(const TouchArgs& t) {
    const KLSprite* a = t.Sprite(1);
    if (!a) return 0;
    const KLSprite* b = t.Sprite(2);
    if (!b) return 0;
    return int64_t(b->x) < a->x + Width(*a) && int64_t(a->x) < b->x + Width(*b) &&
                   int64_t(b->y) < a->y + Height(*a) && int64_t(a->y) < b->y + Height(*b)
               ? 1
               : 0;
}

// The point must lie strictly inside: every edge is outside.
double TouchingXY(const TouchArgs& t) {
    const KLSprite* s = t.Sprite(1);
    if (!s) return 0;
    const int64_t px = t.Num(2);
    if (!t.w.game.Running || !(px < s->x + Width(*s) && s->x < px)) return 0;
    const int64_t py = t.Num(3);
    if (!t.w.game.Running) return 0;
    return s->y < py && py < s->y + Height(*s) ? 1 : 0;
}


// A one-slot query: the name says which field.
template <const char* Name>
double Query(GameWindow& w, const Call& c) {
    int n = TruncToInt(w.Math(c.argText));
    if (!w.game.Running) return 0;
    return Field(Name, SpriteIn(w.sprites, n));
}
double fnSPRITESTOUCHING(GameWindow& w, const Call& c) { return Touching({w, c}); }
double fnSPRITETOUCHINGXY(GameWindow& w, const Call& c) { return TouchingXY({w, c}); }

constexpr char kValid[] = "SPRITEVALID", kWidth[] = "SPRITEWIDTH", kHeight[] = "SPRITEHEIGHT",
               kScale[] = "SPRITESCALE", kXRepeat[] = "SPRITEXREPEAT", kYRepeat[] = "SPRITEYREPEAT",
               kXScale[] = "SPRITEXSCALE", kYScale[] = "SPRITEYSCALE", kX[] = "SPRITEX", kY[] = "SPRITEY",
               kFade[] = "SPRITEFADE";

const NumberRow kRows[] = {
    {kValid, Match::Prefix, OnWindowNumber<Query<kValid>>},
    {kWidth, Match::Prefix, OnWindowNumber<Query<kWidth>>},
    {kHeight, Match::Prefix, OnWindowNumber<Query<kHeight>>},
    {kScale, Match::Prefix, OnWindowNumber<Query<kScale>>},
    {kXRepeat, Match::Prefix, OnWindowNumber<Query<kXRepeat>>},
    {kYRepeat, Match::Prefix, OnWindowNumber<Query<kYRepeat>>},
    {kXScale, Match::Prefix, OnWindowNumber<Query<kXScale>>},
    {kYScale, Match::Prefix, OnWindowNumber<Query<kYScale>>},
    {kX, Match::Prefix, OnWindowNumber<Query<kX>>},
    {kY, Match::Prefix, OnWindowNumber<Query<kY>>},
    {kFade, Match::Prefix, OnWindowNumber<Query<kFade>>},
    {"SPRITESTOUCHING", Match::Prefix, OnWindowNumber<fnSPRITESTOUCHING>},
    {"SPRITETOUCHINGXY", Match::Prefix, OnWindowNumber<fnSPRITETOUCHINGXY>},
};

}  // namespace

std::span<const NumberRow> SpriteQueryRows() { return kRows; }

}  // namespace kl
