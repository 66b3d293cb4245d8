// The stored form of the card, button and click-area records, field by field
// and byte for byte. The player's imports (Records.cpp) and kestrelite-tool
// read records through these; the tool also writes them back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Types.h"

namespace kl {

struct ButtonRecord {
    uint8_t flags = 0;       // 0x80 Enabled, 0x40 Bold, 0x20 Italic, 0x10 Underline, 0x08 DoTheMenu, 0x04 Visible
    std::string caption;     // Mac OS Roman, or UTF-8 when flags2 has 0x20
    uint8_t extra = 0;       // present only in records read with flag false
    std::string script;
    uint16_t gotoCard = 0;
    uint8_t menuAction = 0;
    uint8_t flags2 = 0;      // 0x80 SoundWaitFinished, 0x40 soundlooping, 0x20 caption is UTF-8
    std::string sound;
};

struct ClickAreaRecord {
    uint8_t flags = 0;  // 0x80 enabled, 0x40 SoundWaitFinished, 0x20 dothemenu, 0x04 Invert, 0x02 DoOnDown, 0x01 soundlooping
    uint8_t extra = 0;  // present only in records read with flag false
    std::string script;
    std::string sound;
    uint16_t top = 0, left = 0, width = 0, height = 0;
    uint16_t gotoCard = 0;
    uint8_t menuAction = 0;
};

template <class Bytes>
struct BasicCardRecord {
    uint8_t flags = 0;  // high nibble: button count; 0x08 FramePict, 0x04 FrameTxt, 0x02 DoPlaySound, 0x01 WidePicture
    Bytes text;
    Bytes styl;
    std::vector<Bytes> scripts;  // all C + 1 of the record, also those above slot 15
    Bytes picture;               // PICT picture data
    Color bgColor;
    std::vector<Bytes> buttons;     // button records, as many as the flags say
    std::vector<Bytes> clickAreas;  // click-area records
    uint8_t soundFlags = 0;         // 0x80 SoundWaitFinished, 0x40 SoundLooping
    Bytes sound;

    int numButtons() const { return flags >> 4; }
};

struct CardRecord : BasicCardRecord<std::string> {};
// The fields as views into the record parsed.
struct CardRecordView : BasicCardRecord<std::string_view> {};

// Each parse reads the fields in stored order. A record may stop between two
// fields: the fields after it read as empty and 0. A field cut in the middle,
// or a length running past the end of the record, raises DataError (whose
// where is empty: the caller names the record).
ButtonRecord ParseButtonRecord(std::string_view record, bool flag);
ClickAreaRecord ParseClickAreaRecord(std::string_view record, bool flag);
CardRecord ParseCardRecord(std::string_view record);
CardRecordView ParseCardRecordView(std::string_view record);

}  // namespace kl
