// The file commands on real files: byte-exact writing and reading with
// Chr(13) line ends, the file number and slot checks with their messages in
// their order, deleting, and the type and creator codes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "backends/std/StdFileSystem.h"
#include "commands/FileGame.h"
#include "files/FileCodes.h"

using namespace kl;
using namespace kl::test;

namespace {
// The location handed to run(); error() gives it back as the first of its three parts, so the
// tests can check that a fault is reported where the script ran.
const char* const kLoc = "Card 1, Open Card Event";
}

TEST(FileCommands, LinesWrittenAreReadBackThenTheEmptyText) {
    FileGame g("roundtrip");
    g.run("OPENOUTFILE 1 | \"scores.txt\"\nFILEWRITELINE 1 | \"one\"\nFILEWRITELINE 1 | \"two\"\n"
          "FILEWRITELINE 1 | \"three\"\nCLOSEOUTFILE 1");
    EXPECT_EQ(g.read(g.own + "/scores.txt"), "one\rtwo\rthree\r");
    // Four reads of a file of three lines: the fourth finds the end and gives "" without an error,
    // which is why the joined text below ends in a bar.
    g.run("OPENINFILE 2 | \"scores.txt\"\nLETS A$ = FILEREADLINE$(2)\nLETS B$ = FILEREADLINE$(2)\n"
          "LETS C$ = FILEREADLINE$(2)\nLETS D$ = FILEREADLINE$(2)\nCLOSEINFILE 2");
    EXPECT_EQ(*g.str("A$") + "|" + *g.str("B$") + "|" + *g.str("C$") + "|" + *g.str("D$"), "one|two|three|");
    EXPECT_EQ(g.error(), "");
}

TEST(FileCommands, BytesPassUnchanged) {
    struct Case {
        const char* what;
        std::string content;                // the file
        std::vector<std::string> lines;     // FILEREADLINE$ until the end, and once more
    } cases[] = {
        {"last line without a line end", "a\rlast", {"a", "last", ""}},
        {"a line feed is an ordinary byte", "x\ny\r\nz", {"x\ny", "\nz", ""}},
        {"UTF-8 and other bytes stay as they are", "caf\xC3\xA9\r\xFF\x01\r", {"caf\xC3\xA9", "\xFF\x01", ""}},
        {"an empty file", "", {""}},
        {"empty lines", "\r\r", {"", "", ""}},
    };
    for (const Case& c : cases) {
        FileGame g("bytes");
        g.write(g.own + "/in.txt", c.content);
        g.run("OPENINFILE 1 | \"in.txt\"");
        // The slot stays open between these calls, so each read goes on where the last one
        // stopped. In "x\ny\r\nz" only the \r ends a line, and the \n after it becomes the first
        // byte of the next one.
        for (const std::string& want : c.lines) EXPECT_EQ(g.text("FILEREADLINE$(1)"), want) << c.what;
        EXPECT_EQ(g.error(), "") << c.what;
    }
    FileGame g("bytes_out");
    // FILEWRITE adds nothing to its text and FILEWRITELINE adds one \r, so "ab" and "cd" share a
    // line: "ab" + "cd\r" + the two bytes of the accented letter and a line feed.
    g.run("OPENOUTFILE 1 | \"out.txt\"\nFILEWRITE 1 | \"ab\"\nFILEWRITELINE 1 | \"cd\"\n"
          "FILEWRITE 1 | \"\xC3\xA9\" + CHR$(10)\nCLOSEOUTFILE 1");
    EXPECT_EQ(g.read(g.own + "/out.txt"), "abcd\r\xC3\xA9\n");
}

TEST(FileCommands, FileReadGivesCountBytesAndFewerAtTheEnd) {
    FileGame g("read");
    // The explicit length of 6 keeps the zero byte and the "d" after it; built from the literal
    // alone, the string would end at the zero.
    g.write(g.own + "/in.dat", std::string("ab\rc\0d", 6));
    g.run("OPENINFILE 1 | \"in.dat\"");
    EXPECT_EQ(g.text("FILEREAD$(1, 2)"), "ab");
    // The count drops its fraction: 2.9 reads two bytes, "\rc", and a \r does not end the read.
    // Two bytes are then left for the request of 10, and later reads give "" without an error.
    EXPECT_EQ(g.text("FILEREAD$(1, 2.9)"), "\rc");
    EXPECT_EQ(g.text("FILEREAD$(1, 10)"), std::string("\0d", 2));
    EXPECT_EQ(g.text("FILEREAD$(1, 10)"), "");
    EXPECT_EQ(g.text("FILEREAD$(1, -1)"), "");
    EXPECT_EQ(g.error(), "");
}

TEST(FileCommands, OpeningForOutputEmptiesTheFileAndReopeningReplacesTheStream) {
    FileGame g("truncate");
    g.write(g.own + "/f.txt", "old contents that are long");
    g.run("OPENOUTFILE 1 | \"f.txt\"");
    // The file is emptied by the opening itself, before any write or close.
    EXPECT_EQ(g.read(g.own + "/f.txt"), "");
    // Slot 1 is still open when it is opened again. The second opening empties the file once more,
    // so "first" is gone and only "new" remains.
    g.run("FILEWRITE 1 | \"first\"\nOPENOUTFILE 1 | \"f.txt\"\nFILEWRITE 1 | \"new\"\nCLOSEOUTFILE 1");
    EXPECT_EQ(g.read(g.own + "/f.txt"), "new");
    // Slots are not tied to one file: slot 2.7 is slot 2.
    g.run("OPENOUTFILE 2.7 | \"g.txt\"\nFILEWRITE 2 | \"x\"\nCLOSEOUTFILE 2.2");
    EXPECT_EQ(g.read(g.own + "/g.txt"), "x");
    EXPECT_EQ(g.error(), "");
}

// The commands test the number as given, before any fraction is dropped: 0.5 and 5.5 are out of
// range although 5.5 would cut to 5. 2.5 is in range and fails only because its slot is not open,
// and the message keeps the fraction.
TEST(FileCommands, FileNumbersOutsideOneToFive) {
    struct Case {
        std::string script;
        const char* message;
    } cases[] = {
        {"OPENOUTFILE 6 | \"n.txt\"", "Invalid file number: 6"},
        {"OPENOUTFILE 0.5 | \"n.txt\"", "Invalid file number: 0.5"},
        {"OPENOUTFILE 5.5 | \"n.txt\"", "Invalid file number: 5.5"},
        {"OPENINFILE 0 | \"n.txt\"", "Invalid file number: 0"},
        {"FILEWRITELINE 6 | \"x\"", "Invalid file number: 6"},
        {"FILEWRITE -1 | \"x\"", "Invalid file number: -1"},
        {"CLOSEOUTFILE 0.5", "Invalid file number: 0.5"},
        {"CLOSEINFILE 7", "Invalid file number: 7"},
        {"FILEWRITE 3 | \"x\"", "Tried to access uninitialized file ID \"3\"."},
        {"FILEWRITELINE 2.5 | \"x\"", "Tried to access uninitialized file ID \"2.5\"."},
        {"CLOSEOUTFILE 1", "Tried to access uninitialized file ID \"1\"."},
        {"CLOSEINFILE 4", "Tried to access uninitialized file ID \"4\"."},
        // The path is tested before the number.
        {"OPENOUTFILE 9 | \"\"", "File name is invalid."},
        {"OPENINFILE 1 | \"a\" + CHR$(0)", "File name is invalid."},
        {"OPENOUTFILE 1 | \"nofolder/n.txt\"", "File can't be created."},
        {"OPENOUTFILE 1 | \".\"", "File can't be created."},
    };
    for (const Case& c : cases) {
        FileGame g("numbers");
        // The second line would set AFTER$; that it stays unset shows that the error ended the
        // script and not just the one command.
        g.run(c.script + "\nLETS AFTER$ = \"ran\"", kLoc);
        EXPECT_EQ(g.error(), std::string(kLoc) + " | " + Script(c.script) + " | " + c.message) << c.script;
        EXPECT_EQ(g.str("AFTER$"), std::nullopt) << c.script;
        EXPECT_FALSE(g.game.Running) << c.script;
        // A refused number must leave no empty file behind, so the check has to come before the
        // file is created.
        EXPECT_FALSE(g.exists(g.own + "/n.txt")) << c.script;
    }
}

// Unlike the commands, these functions drop the fraction first, so 6.9 is reported as 6 and 2.9 as
// 2. They also differ on 0: FILEREADLINE$ calls it an invalid number, while FILEREAD$ reports a
// slot that is not open.
TEST(FileCommands, ReadingFunctionsCheckTheirSlot) {
    struct Case {
        const char* expression;
        const char* message;
    } cases[] = {
        {"FILEREADLINE$(3)", "Tried to access uninitialized file ID \"3\"."},
        {"FILEREADLINE$(0)", "Invalid file number: 0"},
        {"FILEREADLINE$(6.9)", "Invalid file number: 6"},
        {"FILEREAD$(0, 4)", "Tried to access uninitialized file ID \"0\"."},  // the slot before the range
        {"FILEREAD$(2.9, 4)", "Tried to access uninitialized file ID \"2\"."},
        {"FILEREAD$(6, 4)", "Invalid file number: 6"},
        {"FILEREAD$(-1, 4)", "Invalid file number: -1"},
    };
    for (const Case& c : cases) {
        FileGame g("slots");
        // The call sits inside a longer expression, so the expected statement is the whole LETS
        // line and not the call alone.
        g.run(std::string("LETS R$ = \"x\" + ") + c.expression, kLoc);
        ASSERT_EQ(g.observer.errors.size(), 1u) << c.expression;
        // Reported with the line being run.
        EXPECT_EQ(g.error(), std::string(kLoc) + " | " + Script(std::string("LETS R$ = \"x\" + ") + c.expression) +
                                 " | " + c.message)
            << c.expression;
    }
}

TEST(FileCommands, OpeningAMissingFileForInputIsReportedAtTheFirstRead) {
    FileGame g("missing_in");
    g.run("OPENINFILE 1 | \"nothing.txt\"\nLETS A$ = \"opened\"", kLoc);
    EXPECT_EQ(g.str("A$"), "opened");
    EXPECT_EQ(g.error(), "");
    // A second run in the same game: the failed opening neither stopped it nor left an error, so
    // the first read has to report the slot as not open.
    g.run("LETS B$ = FILEREADLINE$(1)", kLoc);
    EXPECT_EQ(g.error(), std::string(kLoc) + " | " + Script("LETS B$ = FILEREADLINE$(1)") +
                             " | Tried to access uninitialized file ID \"1\".");
    // A folder cannot be read either.
    FileGame h("folder_in");
    std::filesystem::create_directories(h.own + "/sub");
    h.run("OPENINFILE 1 | \"sub\"\nLETS B$ = FILEREAD$(1, 5)");
    EXPECT_EQ(h.observer.errors.size(), 1u);
}

TEST(FileCommands, ExistsLengthAndDelete) {
    FileGame g("exists");
    g.write(g.own + "/five.txt", "12345");
    std::filesystem::create_directories(g.own + "/sub");
    // P$ holds the full path, so the checks cover a name relative to the game's folder and an
    // absolute one.
    g.w().SetStringVariable("P$", g.own + "/five.txt");
    EXPECT_EQ(g.number("FILEEXISTS(\"five.txt\")"), 1);
    EXPECT_EQ(g.number("FILEEXISTS(P$)"), 1);
    EXPECT_EQ(g.number("FILEEXISTS(\"sub\")"), 1);
    EXPECT_EQ(g.number("FILEEXISTS(\"none.txt\")"), 0);
    EXPECT_EQ(g.number("FILEEXISTS(\"\")"), 0);
    EXPECT_EQ(g.number("FILEDATALENGTH(\"five.txt\")"), 5);
    // A folder exists but has no data length: 0, and no error. The missing file below also gives
    // 0, but with an error.
    EXPECT_EQ(g.number("FILEDATALENGTH(\"sub\")"), 0);
    EXPECT_EQ(g.error(), "");
    EXPECT_EQ(g.number("FILEDATALENGTH(\"no\" + \"ne.txt\")"), 0);
    EXPECT_EQ(g.observer.errors.size(), 1u);
    // The message names the evaluated path, while the statement keeps the expression as the script
    // wrote it.
    EXPECT_EQ(g.lastError(), "Invalid file path: none.txt");
    EXPECT_EQ(g.observer.errors.back().statement, "FILEDATALENGTH(\"no\" + \"ne.txt\")");

    // A new game, because the observer of g already holds an error and the first deletion must be
    // seen to add none.
    FileGame d("delete");
    d.write(d.own + "/gone.txt", "x");
    d.run("DELETEFILE \"gone\" + \".txt\"");
    EXPECT_FALSE(d.exists(d.own + "/gone.txt"));
    EXPECT_EQ(d.error(), "");
    // The same line again now finds no file. Deleting something missing is an error that ends the
    // script.
    d.run("DELETEFILE \"gone\" + \".txt\"\nLETS AFTER$ = \"ran\"", kLoc);
    EXPECT_EQ(d.error(), std::string(kLoc) + " | DELETEFILE \"gone\" + \".txt\" | Invalid file path: gone.txt");
    EXPECT_EQ(d.str("AFTER$"), std::nullopt);
}

TEST(FileCommands, TypeAndCreatorCodes) {
    FileGame g("codes");
    // A file the game opens for output gets the codes TEXT and ttxt without being asked.
    g.run("OPENOUTFILE 1 | \"save.txt\"\nCLOSEOUTFILE 1");
    EXPECT_EQ(g.text("FILETYPE$(\"save.txt\")"), "TEXT");
    EXPECT_EQ(g.text("FILECREATOR$(\"save.txt\")"), "ttxt");
    // A code shorter than four characters comes back as it was set, with no padding to be seen.
    g.run("SETFILETYPE \"save.txt\" | \"SAVE\"\nSETFILECREATOR \"save.txt\" | \"Kst\"");
    EXPECT_EQ(g.text("FILETYPE$(\"save.txt\")"), "SAVE");
    EXPECT_EQ(g.text("FILECREATOR$(\"save.txt\")"), "Kst");
    // Only the first four characters of a longer code count.
    g.run("SETFILETYPE \"save.txt\" | \"LONGER\"");
    EXPECT_EQ(g.text("FILETYPE$(\"save.txt\")"), "LONG");
    // Written by the test and not by the game, this file has no codes. It and a missing file both
    // give empty text, and neither is an error.
    g.write(g.own + "/plain", "x");
    EXPECT_EQ(g.text("FILETYPE$(\"plain\")") + g.text("FILECREATOR$(\"plain\")"), "");
    EXPECT_EQ(g.text("FILETYPE$(\"missing\")") + g.text("FILECREATOR$(\"missing\")"), "");
    EXPECT_EQ(g.error(), "");

    // The path as written, not its value.
    FileGame h("codes_missing");
    h.w().SetStringVariable("P$", "nothing.txt");
    h.run("SETFILETYPE P$ | \"TEXT\"\nLETS AFTER$ = \"ran\"", kLoc);
    EXPECT_EQ(h.error(), std::string(kLoc) + " | " + Script("SETFILETYPE P$ | \"TEXT\"") + " | Invalid file path: P$");
    EXPECT_EQ(h.str("AFTER$"), std::nullopt);
    FileGame k("creator_missing");
    // Here too the message shows the expression, quotes and plus sign included, where DELETEFILE
    // would show its value.
    k.run("SETFILECREATOR \"no\" + \"thing\" | \"ttxt\"", kLoc);
    EXPECT_EQ(k.lastError(), "Invalid file path: \"no\" + \"thing\"");
}

TEST(FileCommands, CodesLiveInTheFinderInfoAttributeAndSurviveACopy) {
    FileGame g("codes_copy");
    StdFileSystem fs;
    g.write(g.own + "/probe", "x");
    // Some file systems refuse extended attributes. The probe finds out first, so that the test is
    // skipped there and does not fail.
    if (!fs.setAttribute(g.own + "/probe", "user.kestrelite.probe", "1"))
        GTEST_SKIP() << "the build folder's file system keeps no extended attributes";
    g.run("OPENOUTFILE 1 | \"s.txt\"\nCLOSEOUTFILE 1\nSETFILETYPE \"s.txt\" | \"SAVE\"");
    // The attribute is 32 bytes: the type in bytes 0 to 3, the creator in 4 to 7, and 24 zero
    // bytes for a file that had none before. SETFILETYPE replaced TEXT and left ttxt alone.
    std::string info = fs.attribute(g.own + "/s.txt", "user.com.apple.FinderInfo").value_or("");
    ASSERT_EQ(info.size(), 32u);
    EXPECT_EQ(info.substr(0, 8), "SAVEttxt");
    EXPECT_EQ(info.substr(8), std::string(24, '\0'));
    // cp -a carries extended attributes along. The game has not seen copy.txt before, so the codes
    // read from it must come from the file and not from memory. The quotes keep a build path with
    // spaces whole.
    std::string cmd = "cp -a '" + g.own + "/s.txt' '" + g.own + "/copy.txt'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(g.text("FILETYPE$(\"copy.txt\")") + g.text("FILECREATOR$(\"copy.txt\")"), "SAVEttxt");
    // The rest of an attribute found on the file is kept.
    std::string other = "TEXTttxt" + std::string(8, '\x01') + std::string(16, '\x02');
    ASSERT_TRUE(fs.setAttribute(g.own + "/copy.txt", "user.com.apple.FinderInfo", other));
    // Only bytes 4 to 7 may change: TEXT before them and the 24 marked bytes after them must come
    // back as they were.
    g.run("SETFILECREATOR \"copy.txt\" | \"R*ch\"");
    EXPECT_EQ(fs.attribute(g.own + "/copy.txt", "user.com.apple.FinderInfo"), "TEXTR*ch" + other.substr(8));
}

namespace {
// A file system that keeps no extended attributes.
class NoAttributes : public StdFileSystem {
public:
    // Reading finds nothing and writing reports failure, so what FileCodes answers with this file
    // system can come only from its own memory.
    std::optional<std::string> attribute(const std::string&, const std::string&, const std::string&) const override {
        return {};
    }
    bool setAttribute(const std::string&, const std::string&, std::string_view, const std::string&) override {
        return false;
    }
};
}  // namespace

TEST(FileCommands, CodesAreKeptForTheRunWhereTheFileSystemRefusesAttributes) {
    NoAttributes fs;
    FileCodes codes(fs);
    // SetType must leave the creator from SetBoth in place, giving SAVE and ttxt. The codes belong
    // to one path: "/g" has none, and Forget drops those of "/f".
    codes.SetBoth({"/f", "", true}, "TEXT", "ttxt");
    codes.SetType({"/f", "", true}, "SAVE");
    EXPECT_EQ(codes.Type({"/f", "", true}) + codes.Creator({"/f", "", true}), "SAVEttxt");
    EXPECT_EQ(codes.Type({"/g", "", true}), "");
    codes.Forget("/f");
    EXPECT_EQ(codes.Type({"/f", "", true}), "");
}

TEST(FileCommands, WrittenDataReachesTheFileWhenTheGameEnds) {
    FileGame g("game_end");
    g.run("OPENOUTFILE 1 | \"open.txt\"\nFILEWRITELINE 1 | \"kept\"\nQUIT");
    EXPECT_FALSE(g.game.Running);
    // The fixture still exists here, so the data was written out by the end of the game and not by
    // the destruction of its objects. The script has no CLOSEOUTFILE.
    EXPECT_EQ(g.read(g.own + "/open.txt"), "kept\r");
}

TEST(FileCommands, AStoppedGameEvaluatesNoMore) {
    // An error in the file number ends the run before the path is evaluated.
    FileGame g("stopped");
    // Both arguments would fail. A single error, with the message for a numeric function, shows
    // that the path was not evaluated.
    g.run("OPENOUTFILE NOSUCH(1) | \"x\" + NOSUCH$(2)");
    ASSERT_EQ(g.observer.errors.size(), 1u);
    EXPECT_EQ(g.lastError(), "Unknown integer function.");
    EXPECT_FALSE(g.exists(g.own + "/x"));
    // An error in the path of SETFILETYPE: the code is not evaluated.
    FileGame h("stopped_code");
    h.write(h.own + "/f", "");
    h.run("SETFILETYPE NOSUCH$(1) | NOSUCH2$(2)");
    ASSERT_EQ(h.observer.errors.size(), 1u);
    // The statement is the failing call alone, without the command around it.
    EXPECT_EQ(h.observer.errors[0].statement, "NOSUCH$(1)");
}

TEST(FileCommands, FileFunctionsAreRecognisedByTheirPrefix) {
    FileGame g("prefix");
    g.write(g.own + "/a.txt", "line\r");
    g.run("OPENINFILE 1 | \"a.txt\"");
    // Names match whatever their case, for functions that give text and for those that give a
    // number.
    EXPECT_EQ(g.text("FileReadLine$(1)"), "line");
    EXPECT_EQ(g.text("SYSTEMFOLDER$"), "/usr/");
    EXPECT_EQ(g.number("fileexists(\"a.txt\")"), 1);
    EXPECT_EQ(g.error(), "");
}
