// The card, button and click-area records of the game data file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Picture.h"
#include "platform/Types.h"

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
    void ImportFromString(const std::string& record, bool flag);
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

    void ImportFromString(const std::string& record, bool flag);
    // Strict inside test in picture coordinates: a point on the edge is outside.
    bool InBounds(int x, int y) const {
        return left < x && x < left + width && top < y && y < top + height;
    }
};

struct KLCard {
    std::string Text;
    int NumButtons = 0;
    // Slots 0..8; slot 0 stays empty.
    std::vector<std::shared_ptr<KLButton>> Buttons = std::vector<std::shared_ptr<KLButton>>(9);
    PicturePtr Picture;  // none when the card has no picture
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
    void ImportFromString(const std::string& record, bool flag1, bool flag2);
    int ClickAreaCount() const { return int(ClickAreas.size()) - 1; }
};

// Card script slots.
enum CardSlot {
    kCardOpen = 0, kCardClose = 1, kCardKeyDown = 2, kCardMouseMove = 3, kCardMouseEnter = 4,
    kCardMouseExit = 5, kCardMouseDown = 6, kCardMouseUp = 7, kCardMoved = 8,
    kCardSocketConnected = 11, kCardSocketCmd = 12, kCardSocketError = 13, kCardInput = 14,
    kCardMouseDrag = 15,
};

}  // namespace kl
