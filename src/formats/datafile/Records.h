// The card, button and click-area records of the game data file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/Picture.h"
#include "base/Types.h"

namespace kl {

class PushButton;

struct KLButton {
    std::string Caption, Script, PlaySound;
    int GoToCard = 0;
    int Domenu = 0;
    bool Bold = false, Italic = false, Underline = false;
    int ButtonNum = 0;
    bool Enabled = false, Visible = false, DoTheMenu = false;
    bool SoundWaitFinished = false, soundlooping = false;

    // Fills this button from a button record; with flag false the record
    // carries the extra byte after the caption.
    void ImportFromString(std::string_view record, bool flag);
    void PosessPushButton(PushButton& pb) const;
};

struct KLClickArea {
    std::string Script;
    int left = 0, top = 0, width = 0, height = 0;
    int gotocard = 0;
    bool enabled = false;
    std::string playSound;
    bool dothemenu = false;
    int domenu = 0;
    bool SoundWaitFinished = false;
    int clicknum = 0;
    bool Invert = false, DoOnDown = false, soundlooping = false;

    void ImportFromString(std::string_view record, bool flag);
    // Strict inside test in picture coordinates: a point on the edge is outside.
    bool InBounds(int x, int y) const {
        return left < x && x < left + width && top < y && y < top + height;
    }
};

// Bytes of a record kept as a view into a buffer that the view shares, so
// that a record of a big file is kept without a copy of its own.
struct StoredBytes {
    std::shared_ptr<const void> owner;  // keeps bytes valid
    std::string_view bytes;

    static StoredBytes Copy(std::string_view b) {
        auto s = std::make_shared<const std::string>(b);
        return {s, *s};
    }
    StoredBytes sub(std::string_view part) const { return {owner, part}; }
};

struct KLCard {
    std::string Text;
    int NumButtons = 0;
    // Slots 0..8; slot 0 stays empty.
    std::vector<std::shared_ptr<KLButton>> Buttons = std::vector<std::shared_ptr<KLButton>>(9);
    // None when the card has no picture, and also while the stored picture
    // is not decoded yet: read it through ShownPicture().
    PicturePtr Picture;
    Color BGColor{0, 0, 0};
    bool FramePict = false, FrameTxt = false;
    std::string PlaySound;
    std::string Styl;
    bool WidePicture = false;
    std::vector<std::string> Scripts = std::vector<std::string>(16);  // slots 0..15
    // Slot 0 empty; areas from slot 1.
    std::vector<std::shared_ptr<KLClickArea>> ClickAreas = std::vector<std::shared_ptr<KLClickArea>>(1);
    bool SoundWaitFinished = false, DoPlaySound = false, SoundLooping = false;

    // Fills this card from a card record. Throws DataError when the record
    // is damaged (a length running past its end) and std::out_of_range when
    // it holds more than 8 buttons.
    // The picture is kept as its stored bytes and decoded when first asked
    // for; a record given as StoredBytes is kept as a view, not copied.
    void ImportFromString(const std::string& record, bool flag1, bool flag2);
    void ImportFromString(const StoredBytes& record, bool flag1, bool flag2);
    int ClickAreaCount() const { return int(ClickAreas.size()) - 1; }

    // The picture, decoded from its stored bytes on the first call (none
    // when they hold no decodable picture, as at load).
    const PicturePtr& ShownPicture();
    // True while Picture is exactly what its stored bytes decode to: nothing
    // drew on it and nothing replaced it since it was decoded (or it is not
    // decoded yet).
    bool PictureUnchanged() const;
    // Drops the decoded picture when its stored bytes give it back; false
    // (and nothing dropped) otherwise.
    bool ForgetPicture();
    // Picture has just been made from data (the card change's round trip):
    // data becomes its stored form.
    void PictureStoredAs(std::string data);
    bool PictureDecoded() const { return Picture && !PicturePending; }

private:
    StoredBytes PictureData;        // the stored form of the picture
    bool PictureIsImageFile = false;  // the import's second flag
    bool PicturePending = false;      // PictureData not decoded yet
    const kl::Picture* DecodedAs = nullptr;  // Picture as decoded from PictureData...
    // ...and its content stamp then (renewed when a changed stamp turns out
    // to name the same pixels)
    mutable uint64_t DecodedStamp = 0;
};

// Card script slots.
enum CardSlot {
    kCardOpen = 0, kCardClose = 1, kCardKeyDown = 2, kCardMouseMove = 3, kCardMouseEnter = 4,
    kCardMouseExit = 5, kCardMouseDown = 6, kCardMouseUp = 7, kCardMoved = 8,
    kCardSocketConnected = 11, kCardSocketCmd = 12, kCardSocketError = 13, kCardInput = 14,
    kCardMouseDrag = 15,
};

}  // namespace kl
