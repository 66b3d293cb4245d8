// The card, button and click-area imports and the few operations on them.
#include "formats/datafile/Records.h"

#include <stdexcept>

#include "formats/datafile/Conversions.h"
#include "formats/io/ByteReader.h"
#include "formats/datafile/RecordFormat.h"
#include "formats/text/Utf8.h"
#include "platform/Window.h"

namespace kl {

using Conversions::NthBit;

namespace {
// GameMethods.DealWithString of a stored view: the bytes, marked UTF-8.
std::string Utf8Text(std::string_view bytes) { return std::string(bytes); }
}  // namespace

// The whole record is parsed before a member is set, so a damaged one throws and leaves the button
// as it was. NthBit counts from the high end: flag 1 is 0x80, flag 6 is 0x04.
void KLButton::ImportFromString(std::string_view record, bool flag) {
    ButtonRecord r = ParseButtonRecord(record, flag);
    Enabled = NthBit(r.flags, 1);
    Bold = NthBit(r.flags, 2);
    Italic = NthBit(r.flags, 3);
    Underline = NthBit(r.flags, 4);
    DoTheMenu = NthBit(r.flags, 5);
    Visible = NthBit(r.flags, 6);
    Script = GameMethods::DealWithString(r.script);
    GoToCard = r.gotoCard;
    Domenu = r.menuAction;
    SoundWaitFinished = NthBit(r.flags2, 1);
    soundlooping = NthBit(r.flags2, 2);
    // The third flag of flags2 (0x20) tells how the caption is encoded: set, it is UTF-8 already;
    // clear, it is converted from Mac OS Roman.
    Caption = NthBit(r.flags2, 3) ? GameMethods::DealWithString(r.caption) : utf8::FromMacRoman(r.caption);
    PlaySound = r.sound;
}

// flag only tells the parser whether the extra byte is there; the byte itself is not kept.
void KLClickArea::ImportFromString(std::string_view record, bool flag) {
    ClickAreaRecord r = ParseClickAreaRecord(record, flag);
    enabled = NthBit(r.flags, 1);
    SoundWaitFinished = NthBit(r.flags, 2);
    dothemenu = NthBit(r.flags, 3);
    Invert = NthBit(r.flags, 6);
    DoOnDown = NthBit(r.flags, 7);
    soundlooping = NthBit(r.flags, 8);
    Script = GameMethods::DealWithString(r.script);
    playSound = r.sound;
    top = r.top;
    left = r.left;
    width = r.width;
    height = r.height;
    gotocard = r.gotoCard;
    domenu = r.menuAction;
}

void KLCard::ImportFromString(const std::string& record, bool flag1, bool flag2) {
    // The card holds on to the picture bytes after the import, so it needs a copy that does not
    // depend on the caller's string.
    ImportFromString(StoredBytes::Copy(record), flag1, flag2);
}

// flag1 goes on to the button and click-area parsers, and flag2 tells how the picture bytes are to
// be decoded. An error in the card's own fields throws before the card changes; one in a nested
// button or click area leaves it partly filled.
void KLCard::ImportFromString(const StoredBytes& record, bool flag1, bool flag2) {
    CardRecordView r = ParseCardRecordView(record.bytes);
    NumButtons = r.numButtons();
    FramePict = NthBit(r.flags, 5);
    FrameTxt = NthBit(r.flags, 6);
    DoPlaySound = NthBit(r.flags, 7);
    WidePicture = NthBit(r.flags, 8);
    Text = Utf8Text(r.text);
    Styl = std::string(r.styl);
    // Scripts beyond the card's slots are dropped, and slots beyond the record's scripts are left
    // alone.
    for (size_t i = 0; i < r.scripts.size() && i < Scripts.size(); ++i)
        Scripts[i] = Utf8Text(r.scripts[i]);
    // Decoded when first shown (a picture that does not decode is none then,
    // as it would have been here).
    Picture.reset();
    PictureData = record.sub(r.picture);
    PictureIsImageFile = flag2;
    PicturePending = !r.picture.empty();
    DecodedAs = nullptr;
    BGColor = r.bgColor;
    // Button slots count from 1, the parsed records from 0.
    for (int i = 1; i <= NumButtons; ++i) {
        // Only eight button slots exist: a ninth button is a run-time error.
        if (size_t(i) >= Buttons.size()) throw std::out_of_range("KLCard.Buttons");
        auto b = std::make_shared<KLButton>();
        Buttons[size_t(i)] = b;
        b->ButtonNum = i;
        try {
            b->ImportFromString(r.buttons[size_t(i - 1)], flag1);
        } catch (const DataError& e) {
            // Adds the button's number to the error, as the nested parser does not know which one
            // it was reading.
            throw e.within("button " + std::to_string(i));
        }
    }
    // The slots after the stored buttons get plain, visible and enabled ones; a button already
    // there is kept.
    for (int i = NumButtons + 1; i <= 8; ++i) {
        if (Buttons[size_t(i)]) continue;
        auto b = std::make_shared<KLButton>();
        b->ButtonNum = i;
        b->Visible = b->Enabled = true;
        Buttons[size_t(i)] = b;
    }
    // Areas of an earlier import go. Slot 0 stays, so that an area's index equals its clicknum.
    ClickAreas.resize(1);
    for (size_t i = 0; i < r.clickAreas.size(); ++i) {
        auto a = std::make_shared<KLClickArea>();
        ClickAreas.push_back(a);
        a->clicknum = int(i + 1);
        try {
            a->ImportFromString(r.clickAreas[i], flag1);
        } catch (const DataError& e) {
            throw e.within("click area " + std::to_string(i + 1));
        }
    }
    SoundWaitFinished = NthBit(r.soundFlags, 1);
    SoundLooping = NthBit(r.soundFlags, 2);
    PlaySound = std::string(r.sound);
}

// Decodes at most once per pending state: the flag is cleared first, so data that fails to decode
// is not tried again on each call.
const PicturePtr& KLCard::ShownPicture() {
    if (PicturePending) {
        PicturePending = false;
        // A picture put in place of the stored one stays.
        if (!Picture) {
            Picture = Conversions::StringToPicture(PictureData.bytes, PictureIsImageFile);
            // Remembers which object came from the stored bytes and its stamp at that time;
            // PictureUnchanged compares against both.
            DecodedAs = Picture.get();
            DecodedStamp = Picture ? Picture->stamp() : 0;
        }
    }
    return Picture;
}

// Tells whether the stored bytes still stand for the picture. While decoding is pending, that
// holds unless another picture was put in place. After decoding, no picture at all gives false.
bool KLCard::PictureUnchanged() const {
    if (PicturePending) return !Picture;
    if (!Picture || Picture.get() != DecodedAs) return false;
    if (Picture->stamp() == DecodedStamp) return true;
    // The stamp is renewed by any writable access, also one that changed
    // nothing: the stored bytes decode to the same pixels or they do not.
    const PicturePtr again = Conversions::StringToPicture(PictureData.bytes, PictureIsImageFile);
    if (!again || !(*again == *Picture)) return false;
    // Equal pixels under a new stamp: keeping that stamp spares the next call another decode.
    DecodedStamp = Picture->stamp();
    return true;
}

// Drops the card's decoded picture only if the stored bytes can bring it back; the next
// ShownPicture then decodes it again.
bool KLCard::ForgetPicture() {
    if (PicturePending || !PictureUnchanged()) return false;
    Picture.reset();
    DecodedAs = nullptr;
    PicturePending = true;
    return true;
}

// data must be the current Picture as PICT data, which is not checked here. Picture then counts as
// decoded from it, so ForgetPicture may drop it.
void KLCard::PictureStoredAs(std::string data) {
    PictureData = StoredBytes::Copy(data);
    PictureIsImageFile = false;
    PicturePending = false;
    DecodedAs = Picture.get();
    DecodedStamp = Picture ? Picture->stamp() : 0;
}

void KLButton::PosessPushButton(PushButton& pb) const {
    pb.setEnabled(Enabled);
    // An empty caption or a single space hides the push button whatever Visible says; the member
    // itself stays unchanged.
    pb.setVisible(Caption == "" || Caption == " " ? false : Visible);
    pb.setBold(Bold);
    pb.setUnderline(Underline);
    pb.setItalic(Italic);
    pb.setCaption(Caption);
}

}  // namespace kl
