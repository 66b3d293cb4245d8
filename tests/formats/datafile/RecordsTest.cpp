/*
 * Checks how cards, buttons and click areas are read from their binary records. Most tests fill a
 * plain record struct, encode it with the data file writer and import the bytes into the runtime
 * object, so writer and reader must agree on the layout. Others use hand-made bytes to tell a
 * record that merely ends early, which reads as empty fields, from a damaged one, which throws a
 * DataError naming the place.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/GameFiles.h"
#include "formats/io/ByteReader.h"
#include "formats/datafile/Records.h"
#include "backends/headless/HeadlessWindow.h"
#include "formats/datafile/DataFileWriter.h"

using namespace kl;
using namespace std::string_literals;

namespace {
// Gives the card the sixteen script slots that a KLCard keeps, all blank, so a test sets only what
// it is about.
CardRecord EmptyCard() {
    CardRecord c;
    c.scripts.assign(16, "");
    return c;
}
KLCard Import(const CardRecord& c) {
    KLCard k;
    k.ImportFromString(EncodeCardRecord(c), true, false);
    return k;
}
}  // namespace

TEST(Records, CardFlags) {
    CardRecord c = EmptyCard();
    // The button count shares the first byte with the flags: three buttons in the high half and
    // 0x05 in the low half make 0x35.
    c.flags = 0x05;
    c.buttons = {test::Button("A"), test::Button("B"), test::Button("C")};
    std::string rec = EncodeCardRecord(c);
    ASSERT_EQ(uint8_t(rec[0]), 0x35);
    KLCard k;
    k.ImportFromString(rec, true, false);
    EXPECT_EQ(k.NumButtons, 3);
    EXPECT_FALSE(k.FramePict);
    EXPECT_TRUE(k.FrameTxt);
    EXPECT_FALSE(k.DoPlaySound);
    EXPECT_TRUE(k.WidePicture);
    // Buttons are indexed from 1, as the player numbers them; index 0 holds no button.
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(k.Buttons[size_t(i)]->ButtonNum, i);
    EXPECT_EQ(k.Buttons[3]->Caption, "C");
}

TEST(Records, ScriptsAboveSlot15AreReadPastAndDropped) {
    CardRecord c = EmptyCard();
    // Without this, "BEEP 0" would come after the sixteen blanks and land in slot 16.
    c.scripts.clear();
    for (int i = 0; i <= 20; ++i) c.scripts.push_back("BEEP " + std::to_string(i));
    c.bgColor = {1, 2, 3};
    c.sound = "Bell";
    KLCard k = Import(c);
    ASSERT_EQ(k.Scripts.size(), 16u);
    EXPECT_EQ(k.Scripts[0], "BEEP 0");
    EXPECT_EQ(k.Scripts[15], "BEEP 15");
    // Colour and sound come out right only if the reader stays in step with the record in spite of
    // the five scripts it drops.
    EXPECT_EQ(k.BGColor, (Color{1, 2, 3}));
    EXPECT_EQ(k.PlaySound, "Bell");
}

TEST(Records, NoButtonsGiveEightBlankOnes) {
    KLCard k = Import(EmptyCard());
    // The count stays 0 although eight button objects exist, so NumButtons tells what the record
    // held, not how many pointers are set.
    EXPECT_EQ(k.NumButtons, 0);
    EXPECT_EQ(k.Buttons[0], nullptr);
    for (int i = 1; i <= 8; ++i) {
        ASSERT_NE(k.Buttons[size_t(i)], nullptr);
        const KLButton& b = *k.Buttons[size_t(i)];
        EXPECT_EQ(b.ButtonNum, i);
        EXPECT_TRUE(b.Visible && b.Enabled);
        EXPECT_EQ(b.Caption, "");
        EXPECT_EQ(b.Script, "");
        EXPECT_EQ(b.GoToCard, 0);
    }
    EXPECT_EQ(k.ClickAreaCount(), 0);
}

// A card has room for buttons 1 to 8. A ninth ends the import with std::out_of_range and is not
// quietly dropped.
TEST(Records, MoreThanEightButtonsIsARunTimeError) {
    CardRecord c = EmptyCard();
    for (int i = 0; i < 9; ++i) c.buttons.push_back(test::Button("B"));
    KLCard k;
    EXPECT_THROW(k.ImportFromString(EncodeCardRecord(c), true, false), std::out_of_range);
}

TEST(Records, ButtonFields) {
    ButtonRecord b;
    // 0xFC sets the upper six bits, one for each of the six properties checked first below. In
    // flags2, 0xE0 holds the two sound flags and 0x20, which marks the caption as UTF-8.
    b.flags = 0xFC;
    b.caption = "Go";
    b.script = "GOTOCARD 2";
    b.gotoCard = 7;
    b.menuAction = 2;
    b.flags2 = 0xE0;
    b.sound = "Bell";
    KLButton k;
    k.ImportFromString(EncodeButtonRecord(b), true);
    EXPECT_TRUE(k.Enabled && k.Bold && k.Italic && k.Underline && k.DoTheMenu && k.Visible);
    EXPECT_TRUE(k.SoundWaitFinished && k.soundlooping);
    EXPECT_EQ(k.Caption, "Go");
    EXPECT_EQ(k.Script, "GOTOCARD 2");
    EXPECT_EQ(k.GoToCard, 7);
    EXPECT_EQ(k.Domenu, 2);
    EXPECT_EQ(k.PlaySound, "Bell");
    // With flag false the record carries an extra byte after the caption.
    KLButton x;
    // Encoder and importer must be given the same flag, or each field after the caption is read
    // one byte off.
    x.ImportFromString(EncodeButtonRecord(b, false), false);
    EXPECT_EQ(x.Script, "GOTOCARD 2");
    EXPECT_EQ(x.PlaySound, "Bell");
}

TEST(Records, MacRomanAndUtf8Captions) {
    KLButton roman, utf8;
    // Without 0x20 in the second flag byte the caption is Mac Roman and is converted on import:
    // 0x8E becomes the two bytes C3 A9. With it, the bytes are taken as they are.
    roman.ImportFromString(test::Button("Caf\x8E", 0x84, 0x00), true);
    EXPECT_EQ(roman.Caption, "Caf\xC3\xA9");  // é
    utf8.ImportFromString(test::Button("Caf\xC3\xA9", 0x84, 0x20), true);
    EXPECT_EQ(utf8.Caption, "Caf\xC3\xA9");
    KLButton high;
    high.ImportFromString(test::Button("\x80\xDB\xFF", 0x84, 0x00), true);
    EXPECT_EQ(high.Caption, "\xC3\x84\xE2\x82\xAC\xCB\x87");  // Ä € ˇ
}

TEST(Records, ClickAreaFieldsAndInBounds) {
    ClickAreaRecord a;
    a.flags = 0xE7;
    a.script = "BEEP";
    a.sound = "Bell";
    a.top = 10;
    a.left = 20;
    a.width = 30;
    a.height = 40;
    a.gotoCard = 3;
    a.menuAction = 1;
    KLClickArea k;
    k.ImportFromString(EncodeClickAreaRecord(a), true);
    EXPECT_TRUE(k.enabled && k.SoundWaitFinished && k.dothemenu && k.Invert && k.DoOnDown && k.soundlooping);
    EXPECT_EQ(k.top, 10);
    EXPECT_EQ(k.left, 20);
    EXPECT_EQ(k.gotocard, 3);
    EXPECT_EQ(k.domenu, 1);
    EXPECT_EQ(k.playSound, "Bell");
    // InBounds takes x, then y, and the edges do not count. From left 20 and width 30, x must be
    // 21 to 49; from top 10 and height 40, y must be 11 to 49.
    EXPECT_TRUE(k.InBounds(21, 11));
    EXPECT_FALSE(k.InBounds(20, 11));
    EXPECT_FALSE(k.InBounds(50, 11));
    EXPECT_FALSE(k.InBounds(21, 10));
    EXPECT_FALSE(k.InBounds(21, 50));
    EXPECT_TRUE(k.InBounds(49, 49));

    CardRecord c;
    c.clickAreas = {EncodeClickAreaRecord(a), EncodeClickAreaRecord(a)};
    KLCard card = Import(c);
    ASSERT_EQ(card.ClickAreaCount(), 2);
    EXPECT_EQ(card.ClickAreas[2]->clicknum, 2);
}

TEST(Records, BlankCaptionHidesTheButton) {
    // One push button serves all cases, so the last part also shows that a hidden button is made
    // visible again.
    HeadlessPushButton pb;
    for (const char* caption : {"", " "}) {
        KLButton b;
        b.Caption = caption;
        b.Visible = b.Enabled = true;
        b.PosessPushButton(pb);
        EXPECT_FALSE(pb.visible()) << "'" << caption << "'";
        EXPECT_TRUE(pb.enabled());
    }
    // Just the empty caption and the single blank hide a button; two blanks keep it visible.
    KLButton b;
    b.Caption = "  ";
    b.Visible = true;
    b.Bold = true;
    b.PosessPushButton(pb);
    EXPECT_TRUE(pb.visible());
    EXPECT_TRUE(pb.bold());
    EXPECT_EQ(pb.caption(), "  ");
}

TEST(Records, ShortRecordsReadAsEmptyButDamageIsReported) {
    // A record may stop between fields: the rest is empty and 0.
    KLButton b;
    b.ImportFromString("\x84\x02Go"s, true);
    EXPECT_EQ(b.Caption, "Go");
    EXPECT_EQ(b.Script, "");
    EXPECT_TRUE(b.Enabled);
    KLCard empty;
    empty.ImportFromString("", true, false);
    EXPECT_EQ(empty.Text, "");
    EXPECT_EQ(empty.Buttons[8]->ButtonNum, 8);

    // A length running past the end, or a field cut in two, is damage.
    struct Case {
        std::string record, where;
    } cases[] = {
        {"\x84\x05Go"s, "the caption runs past the end of the record"},
        {"\x84\x02Go\x00\x00\x09" "BEEP"s, "the script runs past the end of the record"},
        {"\x84\x02Go\x00\x00\x00\x01"s, "the target card runs past the end of the record"},
    };
    // The first record promises 5 caption bytes and has 2. The second has a three-byte script
    // length of 9 and only 4 bytes of script. In the third the script is empty and the target card
    // has one of its two bytes.
    for (const Case& c : cases) {
        KLButton k;
        try {
            k.ImportFromString(c.record, true);
            ADD_FAILURE() << "no error for " << testing::PrintToString(c.record);
        } catch (const DataError& e) {
            EXPECT_EQ(e.problem, c.where);
        }
    }
    CardRecord c = EmptyCard();
    // The second button stops right after its caption length of 9.
    c.buttons = {test::Button("A"), "\x84\x09"s};
    try {
        Import(c);
        ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
        EXPECT_EQ(e.where, "button 2");
        // The error gathers its place from the inside out: the card import knows only the button,
        // and within() puts the card in front.
        EXPECT_EQ(e.within("card 4").message(),
                  "kestrelite.dat is damaged: card 4, button 2: the caption runs past the end of the record.");
    }
}
