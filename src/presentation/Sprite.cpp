// Sprite rendering: the finished picture Final of a sprite from its source
// picture, mask, scale, flips, fade and repeat counts.
#include "presentation/Sprite.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

#include "formats/datafile/Conversions.h"

#include "presentation/GameEnd.h"
#include "presentation/GameWindow.h"
#include "presentation/PictureEffects.h"
#include "presentation/SpriteSlots.h"
#include "script/Text.h"

namespace kl {

// Takes over the encoded picture and mask and makes no pixels yet. MyPicture and MyMask keep their
// values until Decode() runs.
void KLSprite::Keep(StoredBytes picture, StoredBytes mask) {
    storedPicture_ = std::move(picture);
    storedMask_ = std::move(mask);
    stored_ = true;
}

void KLSprite::Decode() {
    // The flag is cleared as it is read, so a second call returns here and cannot overwrite
    // pictures already decoded.
    if (!std::exchange(stored_, false)) return;
    MyPicture = Conversions::StringToPicture(storedPicture_.bytes, false);
    MyMask = Conversions::StringToPicture(storedMask_.bytes, false);
    storedPicture_ = storedMask_ = {};
}

size_t KLSprite::PendingBytes() const {
    if (!stored_) return 0;
    return Conversions::DecodedPictureBytes(storedPicture_.bytes, false) +
           Conversions::DecodedPictureBytes(storedMask_.bytes, false);
}

// Counts 4 bytes a pixel for colours and 1 more for a mask: 100 x 50 gives 20000 bytes, or 25000
// with a mask. Final is not counted, and pictures shared between clones count again for each of
// them.
size_t KLSprite::DecodedBytes() const {
    auto bytes = [](const PicturePtr& p) {
        return p ? size_t(p->width()) * size_t(p->height()) * (p->hasMask() ? 5 : 4) : 0;
    };
    return bytes(MyPicture) + bytes(MyMask);
}

// The kept encoded bytes are not copied. A clone of a sprite not yet decoded has no pictures and
// its own Decode() does nothing, so decode the source first, as SpriteSlots::GetSprite does.
std::shared_ptr<KLSprite> KLSprite::Clone() const {
    auto s = std::make_shared<KLSprite>();
    s->hidden = hidden;
    s->MyMask = MyMask;
    s->MyPicture = MyPicture;
    s->Name = Name;
    s->TimeToDraw = TimeToDraw;
    s->xScale = xScale;
    s->yscale = yscale;
    s->x = x;
    s->y = y;
    s->XFlipped = XFlipped;
    s->YFlipped = YFlipped;
    return s;
}

bool KLSprite::TouchesArea(int width, int height) const {
    if (!Final) return false;
    // Sums are made in 64 bits so that a far-off x or y cannot overflow. A Final 10 wide still
    // touches at x = -10 (the sum is 0) but not at -11.
    return x <= width && y <= height && int64_t(x) + Final->width() >= 0 && int64_t(y) + Final->height() >= 0;
}

bool KLSprite::TouchesRect(const Rect& r) const {
    if (!Final) return false;
    const int64_t fw = Final->width(), fh = Final->height(), left = r.left, top = r.top;
    // Edges count on both sides: with left 50, width 20 and a Final 10 wide, x from 40 to 70
    // touches.
    return left - fw <= x && x <= left + r.width && top - fh <= y && y <= top + r.height;
}

namespace {

// Tells a failed flip or fade, already reported by Guarded, from other faults. PreparePicture
// catches this type alone, so a bad_alloc from its size checks goes on to the caller.
struct EffectFailed {};

constexpr const char* kFlipFailed = "Sprite could not be flipped. Try allocating more memory.";
constexpr const char* kFadeFailed = "Sprite could not be faded. Try allocating more memory.";

// The effects, with their faults turned into the sprite's failure alerts.
template <class Fn>
auto Guarded(Game& game, const char* message, Fn fn) -> decltype(fn()) {
    try {
        return fn();
    } catch (...) {
        FatalQuit(game, message);
        // Leaves the rendering at once, as there is no picture to return to the next step.
        throw EffectFailed{};
    }
}

PicturePtr Flip(Game& game, const PicturePtr& pic, bool horizontal) {
    return Guarded(game, kFlipFailed, [&] {
        return std::make_shared<Picture>(horizontal ? GameMethods::wfxFlipHoriz(*pic)
                                                    : GameMethods::wfxFlipVert(*pic));
    });
}

PicturePtr Lighten(Game& game, const PicturePtr& pic, int amount) {
    return Guarded(game, kFadeFailed, [&] { return GameMethods::wfxLighten(pic, amount); });
}

// A new picture of w x h unless `reuse` already has that size.
PicturePtr Target(const PicturePtr& reuse, int w, int h) {
    // The reused picture is Final itself, still with its old pixels and mask, so drawing on the
    // result changes Final in place.
    if (reuse && reuse->width() == w && reuse->height() == h) return reuse;
    return std::make_shared<Picture>(w, h);
}

// trunc(max(length * scale, 1)); lengths beyond any picture are cut so that
// they stay integers (making such a picture then fails as out of memory).
int ScaledLength(int length, double scale) { return int(std::clamp(length * scale, 1.0, 1e9)); }

// A picture of w x h (colours and mask) and one working copy beside it must
// fit in the memory budget before they are made.
void CheckPictureGrowth(Game& game, int64_t w, int64_t h) {
    if (w <= 0 || h <= 0) return;
    // Tested before the byte count is worked out. The budget then gets 5 bytes a pixel (colours
    // and mask), twice for the working copy: 100 x 100 asks for 100000 bytes.
    if (w * h > Picture::kMaxPixels) throw std::bad_alloc();
    if (game.window) game.window->engine.CheckGrowth(size_t(w * h) * 5 * 2);
}

}  // namespace

// Renders at full size or scaled, then tiles the result if a repeat count asks for it. A sprite
// with a mask fades by lightening the mask, one without by lightening its colours.
void KLSprite::PreparePicture(Game& game) {
    if (!MyPicture) return;  // nothing is rendered from a missing picture
    try {
        PicturePtr F;
        if (xScale == 100 && yscale == 100) {
            F = Target(Final, MyPicture->width(), MyPicture->height());
            PicturePtr S = MyPicture;
            // The effects return new pictures, so MyPicture, which clones share, is never drawn on
            // here.
            if (!MyMask && fade > 0) S = Lighten(game, MyPicture, fade);
            if (XFlipped) S = Flip(game, S, true);
            if (YFlipped) S = Flip(game, S, false);
            F->draw(*S, 0, 0);
            if (MyMask) {
                PicturePtr M = fade < 1 ? MyMask : Lighten(game, MyMask, fade);
                if (XFlipped) M = Flip(game, M, true);
                if (YFlipped) M = Flip(game, M, false);
                F->drawIntoMask(*M, 0, 0);
            }
        } else {
            const double sx = xScale / 100.0, sy = yscale / 100.0;
            // Scales are percentages and a side never falls below 1: 40 at 150 gives 60, while 3
            // at 10 gives 0.3 and so 1.
            const int W = ScaledLength(MyPicture->width(), sx), H = ScaledLength(MyPicture->height(), sy);
            CheckPictureGrowth(game, W, H);
            F = Target(Final, W, H);
            F->drawScaled(*MyPicture, 0, 0, W, H);
            if (!MyMask && fade > 0) F = Lighten(game, F, fade);
            // Flip draws through its source's mask onto white. A mask left in a reused Final would
            // spoil the colours, so it is reset first; the sprite's own mask is drawn in
            // afterwards.
            if ((XFlipped || YFlipped) && MyMask) F->fillMask(0);
            if (XFlipped) F = Flip(game, F, true);
            if (YFlipped) F = Flip(game, F, false);
            if (MyMask) {
                PicturePtr M = fade < 1 ? MyMask : Lighten(game, MyMask, fade);
                // The mask is scaled from its own size, not stretched to W x H: beside a picture
                // 40 wide, a mask 20 wide becomes 10 wide at 50 percent.
                F->drawIntoMaskScaled(*M, 0, 0, ScaledLength(M->width(), sx), ScaledLength(M->height(), sy));
                // The mask is flipped after scaling, as a copy of F's whole mask, so it turns
                // about the same middle as the colours even when MyMask has another size.
                if (XFlipped) F->drawIntoMask(*Flip(game, std::make_shared<Picture>(F->maskPicture()), true), 0, 0);
                if (YFlipped) F->drawIntoMask(*Flip(game, std::make_shared<Picture>(F->maskPicture()), false), 0, 0);
            }
        }
        if (xrepeat >= 2 || yrepeat >= 2) {
            const int w = F->width(), h = F->height();
            // A 30 x 20 picture repeated 3 by 2 becomes 90 x 40, with tiles at x 0, 30, 60 and y
            // 0, 20. A negative count is taken as 0.
            const int64_t bw = int64_t(w) * std::max(xrepeat, 0), bh = int64_t(h) * std::max(yrepeat, 0);
            if (bw * bh > Picture::kMaxPixels) throw std::bad_alloc();
            CheckPictureGrowth(game, bw, bh);
            auto B = std::make_shared<Picture>(int(bw), int(bh));
            // The mask must be copied before it is reset. The tiles then take F's full colours,
            // and K gives each its mask separately.
            Picture K = F->maskPicture();
            F->fillMask(0);
            for (int64_t ty = 0; h > 0 && ty <= bh - 1; ty += h)
                for (int64_t tx = 0; w > 0 && tx <= bw - 1; tx += w) {
                    B->draw(*F, int(tx), int(ty));
                    B->drawIntoMask(K, int(tx), int(ty));
                }
            F = B;
        }
        // Set last, so a fault on the way leaves the pointer as it was, though a reused Final may
        // already have been drawn on.
        Final = F;
    } catch (const EffectFailed&) {
        // The alert has been shown and the game is quitting.
    }
}

// Searches upward from 1 and skips empty entries. It does not decode, so a caller that needs the
// pictures uses GetSprite.
std::shared_ptr<KLSprite> SpriteSlots::Find(const std::string& name) const {
    for (size_t i = 1; i < Sprites.size(); ++i)
        if (Sprites[i] && EqualsNoCase(Sprites[i]->Name, name)) return Sprites[i];
    return nullptr;
}

std::shared_ptr<KLSprite> SpriteSlots::GetSprite(const std::string& name) const {
    std::shared_ptr<KLSprite> s = Find(name);
    if (s) s->Decode();  // the library's pictures, on first use
    return s;
}

}  // namespace kl
