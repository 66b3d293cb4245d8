#include <gtest/gtest.h>

#include "support/GameFiles.h"
#include "formats/datafile/Settings.h"
#include "formats/datafile/DataFileWriter.h"

using namespace kl;
using namespace std::string_literals;

namespace {
// The record up to and including the About text: numcards 3, name N, three flags, About A.
std::string Head(const std::string& name = "Quest", const std::string& about = "Hi") {
    return "\x00\x03"s + char(name.size()) + name + "101" + char(about.size()) + about;
}
}  // namespace

TEST(Settings, EveryFieldAtItsOffset) {
    std::string r = Head() + "\x02\x00\x02" "011\x04" "Play1"s;
    Settings s = DecodeSettings(r);
    EXPECT_EQ(s.numcards, 3);
    EXPECT_EQ(s.thegamename, "Quest");
    EXPECT_TRUE(s.HideDesk);
    EXPECT_FALSE(s.Centered);
    EXPECT_TRUE(s.Fullscreen);
    EXPECT_EQ(s.AboutTXT, "Hi");
    EXPECT_EQ(s.WindowSize, 2);
    EXPECT_EQ(s.begincard, 2);
    EXPECT_FALSE(s.HasNewMenu);
    EXPECT_TRUE(s.HasOpenSaveMenus);
    EXPECT_TRUE(s.HasGameMenu);
    EXPECT_EQ(s.GameMenuName, "Play");
    EXPECT_TRUE(s.hidetitlebar);
    // Bytes after the hide-title-bar flag are ignored; the writer gives the same record.
    EXPECT_EQ(DecodeSettings(r + "junk").GameMenuName, "Play");
    EXPECT_EQ(EncodeSettings(s), r);
}

TEST(Settings, RecordEndingAfterTheAboutText) {
    Settings s = DecodeSettings(Head());
    EXPECT_EQ(s.WindowSize, 1);
    EXPECT_EQ(s.begincard, 1);
    EXPECT_FALSE(s.HasNewMenu);
    EXPECT_FALSE(s.HasOpenSaveMenus);
    EXPECT_FALSE(s.HasGameMenu);
    EXPECT_EQ(s.GameMenuName, "");
    EXPECT_FALSE(s.hidetitlebar);
    // With the window size byte but nothing after it.
    s = DecodeSettings(Head() + "\x03");
    EXPECT_EQ(s.WindowSize, 3);
    EXPECT_EQ(s.begincard, 1);
    // Shorter still: a text running past the end is cut, numbers are 0.
    EXPECT_EQ(DecodeSettings("\x00\x02\x09" "Ab"s).thegamename, "Ab");
    EXPECT_EQ(DecodeSettings("").numcards, 0);
}

TEST(Settings, StartCardOutsideTheDeckIsOne) {
    for (int start : {0, 4, 65535}) {
        std::string r = Head() + "\x01" + char(start >> 8) + char(start & 0xFF) + "000\x00" "0"s;
        EXPECT_EQ(DecodeSettings(r).begincard, 1) << start;
    }
    EXPECT_EQ(DecodeSettings(Head() + "\x01\x00\x03" "000\x00" "0"s).begincard, 3);
}

TEST(Settings, OnlyTheByteOneIsTrue) {
    for (char flag : {'0', 'T', ' ', '\x01', '\x00'}) {
        std::string r = "\x00\x01\x00"s + flag + flag + flag + "\x00\x01\x00\x01"s + flag + flag + flag + "\x00"s + flag;
        Settings s = DecodeSettings(r);
        EXPECT_FALSE(s.HideDesk || s.Centered || s.Fullscreen || s.HasNewMenu || s.HasOpenSaveMenus ||
                     s.HasGameMenu || s.hidetitlebar)
            << int(flag);
    }
}

TEST(Settings, WindowSizeCodeAndEmptyName) {
    Settings s = DecodeSettings(Head("") + "\x07\x00\x01" "000\x00" "0"s);
    EXPECT_EQ(s.WindowSize, 7);  // the window treats it as 1
    EXPECT_EQ(s.thegamename, "");
}
