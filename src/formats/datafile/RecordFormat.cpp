/*
 * Reads button, click-area and card records, taking the fields strictly in stored order. Where the
 * record has already ended, the opt reads give 0; a length read there is 0 too, so its field comes
 * out empty. The card parse splits off its buttons and click areas but leaves them undecoded, for
 * the caller to hand to the other two parsers. ParseCardRecord copies what the view parse found.
 */
#include "formats/datafile/RecordFormat.h"

#include "formats/io/ByteReader.h"

namespace kl {

namespace {
std::string Text(ByteReader& r, size_t length, const char* item) { return std::string(r.bytes(length, item)); }
}  // namespace

ButtonRecord ParseButtonRecord(std::string_view record, bool flag) {
    ByteReader r(record, "the record", ByteReader::OnShort::Throw);
    ButtonRecord b;
    b.flags = uint8_t(r.optU8("the flags"));
    // The length is an argument, so it is read before Text takes the bytes behind it.
    b.caption = Text(r, r.optU8("the caption"), "the caption");
    if (!flag) b.extra = uint8_t(r.optU8("the extra byte"));
    b.script = Text(r, r.optU24("the script"), "the script");
    b.gotoCard = uint16_t(r.optU16("the target card"));
    b.menuAction = uint8_t(r.optU8("the menu action"));
    b.flags2 = uint8_t(r.optU8("the second flags"));
    b.sound = Text(r, r.optU8("the sound name"), "the sound name");
    return b;
}

ClickAreaRecord ParseClickAreaRecord(std::string_view record, bool flag) {
    ByteReader r(record, "the record", ByteReader::OnShort::Throw);
    ClickAreaRecord a;
    a.flags = uint8_t(r.optU8("the flags"));
    if (!flag) a.extra = uint8_t(r.optU8("the extra byte"));
    a.script = Text(r, r.optU24("the script"), "the script");
    a.sound = Text(r, r.optU8("the sound name"), "the sound name");
    a.top = uint16_t(r.optU16("the top"));
    a.left = uint16_t(r.optU16("the left"));
    a.width = uint16_t(r.optU16("the width"));
    a.height = uint16_t(r.optU16("the height"));
    a.gotoCard = uint16_t(r.optU16("the target card"));
    a.menuAction = uint8_t(r.optU8("the menu action"));
    return a;
}

// The views point into record, which must outlive the result.
CardRecordView ParseCardRecordView(std::string_view record) {
    ByteReader r(record, "the record", ByteReader::OnShort::Throw);
    CardRecordView c;
    c.flags = uint8_t(r.optU8("the flags"));
    c.text = r.bytes(r.optU16("the text"), "the text");
    c.styl = r.bytes(r.optU16("the style data"), "the style data");
    const uint32_t count = r.optU8("the script count");
    // One script more than the count is read, so there is at least one, though empty if the record
    // has ended.
    for (uint32_t i = 0; i <= count; ++i) c.scripts.push_back(r.bytes(r.optU24("a script"), "a script"));
    c.picture = r.bytes(r.optU24("the picture"), "the picture");
    const uint32_t rgb = r.optU24("the background colour");
    // The first stored byte is red: 0x112233 gives 0x11, 0x22, 0x33. A record that ended earlier
    // gives black.
    c.bgColor = {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)};
    // The number comes from the high nibble of the flags, so flags must be set by now: 0x28 means
    // two buttons.
    for (int i = 0; i < c.numButtons(); ++i) c.buttons.push_back(r.bytes(r.optU24("a button"), "a button"));
    const uint32_t areas = r.optU8("the click area count");
    for (uint32_t i = 0; i < areas; ++i) c.clickAreas.push_back(r.bytes(r.optU24("a click area"), "a click area"));
    c.soundFlags = uint8_t(r.optU8("the sound flags"));
    c.sound = r.bytes(r.optU8("the sound name"), "the sound name");
    return c;
}

CardRecord ParseCardRecord(std::string_view record) {
    const CardRecordView v = ParseCardRecordView(record);
    auto own = [](const std::vector<std::string_view>& in) { return std::vector<std::string>(in.begin(), in.end()); };
    CardRecord c;
    c.flags = v.flags;
    c.text = v.text;
    c.styl = v.styl;
    c.scripts = own(v.scripts);
    c.picture = v.picture;
    c.bgColor = v.bgColor;
    c.buttons = own(v.buttons);
    c.clickAreas = own(v.clickAreas);
    c.soundFlags = v.soundFlags;
    c.sound = v.sound;
    return c;
}

}  // namespace kl
