// Where a game's files may be: its application folder and below, its
// preferences folder, the temporary folder and the files chosen in its
// dialogs; the open and save dialogs answered and cancelled; the folders.
#include <gtest/gtest.h>

#include "commands/FileGame.h"
#include "files/FileAccess.h"
#include "files/FileKinds.h"

using namespace kl;
using namespace kl::test;

namespace {
const char* const kLoc = "Card 1, Open Card Event";
}

TEST(FileAccess, PathsOutsideTheAllowedFoldersNameNoFile) {
    struct Case {
        const char* what;
        std::string path;  // as the script gives it (a file in the outside folder)
    };
    FileGame probe("sandbox_paths");
    std::filesystem::create_directories(probe.app + "/sub");
    std::filesystem::create_symlink(probe.outside(), probe.app + "/link");
    const Case cases[] = {
        {"an absolute path", probe.outside() + "/secret.txt"},
        {"a relative path with ..", "../outside/secret.txt"},
        {".. below a subfolder", "sub/../../outside/secret.txt"},
        {"a symbolic link that points out", "link/secret.txt"},
        {"an absolute path through the link", probe.app + "/link/secret.txt"},
    };
    for (const Case& c : cases) {
        FileGame g("sandbox_paths");
        std::filesystem::create_directories(g.app + "/sub");
        std::filesystem::create_symlink(g.outside(), g.app + "/link");
        g.write(g.outside() + "/secret.txt", "private");
        g.w().SetStringVariable("P$", c.path);
        EXPECT_EQ(g.number("FILEEXISTS(P$)"), 0) << c.what;
        EXPECT_EQ(g.text("FILETYPE$(P$)"), "") << c.what;
        EXPECT_EQ(g.error(), "") << c.what;
        g.run("DELETEFILE P$", kLoc);
        EXPECT_EQ(g.lastError(), "Invalid file path: " + c.path) << c.what;
        EXPECT_EQ(g.read(g.outside() + "/secret.txt"), "private") << c.what;
        g.game.Running = true;
        g.run("OPENOUTFILE 1 | P$", kLoc);
        EXPECT_EQ(g.lastError(), "File name is invalid.") << c.what;
        EXPECT_EQ(g.read(g.outside() + "/secret.txt"), "private") << c.what;
        g.game.Running = true;
        g.run("LAUNCH P$", kLoc);
        EXPECT_EQ(g.lastError(), "Invalid parameter in LAUNCH.") << c.what;
        // One note names the refused path.
        ASSERT_EQ(g.notes.size(), 1u) << c.what;
        EXPECT_NE(g.notes[0].find(c.path), std::string::npos) << g.notes[0];
    }
}

TEST(FileAccess, TheGameFolderPreferencesAndTemporaryFolderAreReachable) {
    FileGame g("sandbox_allowed");
    std::filesystem::create_directories(g.app + "/saves");
    std::string tmp = std::filesystem::temp_directory_path().string() + "/kestrelite_file_test.txt";
    g.w().SetStringVariable("T$", tmp);
    g.run("OPENOUTFILE 1 | \"saves/a.txt\"\nCLOSEOUTFILE 1\n"
          "OPENOUTFILE 2 | PREFERENCESFOLDER$ + \"Scores\"\nFILEWRITE 2 | \"99\"\nCLOSEOUTFILE 2\n"
          "OPENOUTFILE 3 | T$\nCLOSEOUTFILE 3\nDELETEFILE T$\n"
          "OPENOUTFILE 4 | \"saves/../b.txt\"\nCLOSEOUTFILE 4\n"
          "LETN E = FILEEXISTS(\"" + g.app + "/saves/a.txt\")");
    EXPECT_EQ(g.error(), "");
    EXPECT_TRUE(g.exists(g.app + "/saves/a.txt"));
    EXPECT_TRUE(g.exists(g.app + "/b.txt"));
    EXPECT_EQ(g.read(g.base + "/config/kestrelite/Scores"), "99");
    EXPECT_FALSE(g.exists(tmp));
    EXPECT_EQ(g.num("E"), 1);
    EXPECT_TRUE(g.notes.empty());
    // The folder of the data file, when a link puts it elsewhere.
    g.write(g.outside() + "/beside.mov", "");
    g.game.dataFolder = g.outside();
    EXPECT_EQ(g.number("FILEEXISTS(\"" + g.outside() + "/beside.mov\")"), 1);
}

TEST(FileAccess, AFileChosenInADialogIsReachable) {
    FileGame g("sandbox_chosen");
    std::string chosen = g.outside() + "/saved game";
    g.platform.headlessDialogs().queue({DialogAnswer::File, chosen});
    g.run("LETS F$ = SAVEFILE$(\"My game\")\nOPENOUTFILE 1 | F$\nFILEWRITELINE 1 | \"pos\"\nCLOSEOUTFILE 1");
    EXPECT_EQ(g.error(), "");
    EXPECT_EQ(g.str("F$"), chosen);
    EXPECT_EQ(g.read(chosen), "pos\r");
    // Only that file: its neighbour is still out of reach.
    EXPECT_EQ(g.number("FILEEXISTS(\"" + g.outside() + "\")"), 0);
    g.platform.headlessDialogs().queue({DialogAnswer::File, chosen});
    g.run("LETS G$ = OPENFILE$(\"special/any\")\nOPENINFILE 1 | G$\nLETS L$ = FILEREADLINE$(1)");
    EXPECT_EQ(g.str("L$"), "pos");
}

TEST(FileAccess, AllowAnyFileLiftsTheLimit) {
    FileGame g("sandbox_any");
    g.w().Files->access.allowAnyFile = true;
    g.run("OPENOUTFILE 1 | \"../outside/free.txt\"\nFILEWRITE 1 | \"ok\"\nCLOSEOUTFILE 1");
    EXPECT_EQ(g.error(), "");
    EXPECT_EQ(g.read(g.outside() + "/free.txt"), "ok");
    EXPECT_TRUE(g.notes.empty());
    // The game's own flag (from --allow-any-file) reaches the window's files.
    test::TestGame t;
    EXPECT_FALSE(t.w().Files->access.allowAnyFile);
    HeadlessPlatform p;
    Game game(p);
    game.allowAnyFile = true;
    game.allowLaunch = true;  // --allow-launch likewise
    GameWindow w(game);
    EXPECT_TRUE(w.Files->access.allowAnyFile);
    EXPECT_TRUE(w.Files->launches.allowAll);
    EXPECT_FALSE(t.w().Files->launches.allowAll);
}

TEST(FileAccess, OpenAndSaveDialogsOnTheHeadlessPlatform) {
    struct Case {
        const char* what;
        std::vector<DialogAnswer> answers;
        const char* expression;
        std::string want;  // "APP/" stands for the application folder
        const char* dialog;
        const char* kinds;
        const char* name;  // proposed
        bool defaulted;
    } cases[] = {
        {"open cancelled", {{DialogAnswer::Cancel, ""}}, "OPENFILE$(\"text\")", "", "open", "text", "", false},
        {"open answered", {{DialogAnswer::File, "a.txt"}}, "OPENFILE$(\"te\" + \"xt\")", "APP/a.txt", "open", "text", "",
         false},
        {"open with no answer", {}, "OPENFILE$(\"special/any\")", "", "open", "special/any", "", true},
        {"open of a file that is not there", {{DialogAnswer::File, "none.txt"}}, "OPENFILE$(\"text\")", "", "open",
         "text", "", false},
        {"save answered", {{DialogAnswer::File, "new.sav"}}, "SAVEFILE$(\"Game 1\")", "APP/new.sav", "save",
         "special/any", "Game 1", false},
        {"save with no answer takes the name proposed", {}, "SAVEFILE$(\"Game 1\")", "APP/Game 1", "save",
         "special/any", "Game 1", true},
        {"save cancelled", {{DialogAnswer::Cancel, ""}}, "SAVEFILE$(\"Game 1\")", "", "save", "special/any", "Game 1",
         false},
        {"save quit", {{DialogAnswer::Quit, ""}}, "SAVEFILE$(\"Game 1\")", "", "save", "special/any", "Game 1", false},
    };
    for (const Case& c : cases) {
        FileGame g("dialogs");
        g.write(g.app + "/a.txt", "x");
        for (const DialogAnswer& a : c.answers) g.platform.headlessDialogs().queue(a);
        std::string want = c.want.rfind("APP/", 0) == 0 ? g.app + c.want.substr(3) : c.want;
        EXPECT_EQ(g.text(c.expression), want) << c.what;
        auto records = g.platform.transcript().ofType("file");
        ASSERT_EQ(records.size(), 1u) << c.what;
        const Json& r = records[0];
        EXPECT_EQ(r["dialog"], c.dialog) << c.what;
        EXPECT_EQ(r["kinds"], c.kinds) << c.what;
        EXPECT_EQ(r["name"], c.name) << c.what;
        EXPECT_EQ(r["answer"], want) << c.what;
        EXPECT_EQ(r["default"], c.defaulted) << c.what;
        EXPECT_EQ(g.error(), "") << c.what;
    }
}

TEST(FileAccess, TheFoldersEndWithASlash) {
    FileGame g("folders");
    std::string prefs = g.text("PREFERENCESFOLDER$");
    EXPECT_EQ(prefs, g.base + "/config/kestrelite/");
    EXPECT_TRUE(std::filesystem::is_directory(prefs));  // made on first use
    EXPECT_EQ(g.text("SYSTEMFOLDER$"), "/usr/");
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", (g.base + "/home").c_str(), 1);
    EXPECT_EQ(g.text("PREFERENCESFOLDER$"), g.base + "/home/.config/kestrelite/");
}

TEST(FileAccess, TheApplicationFolderOfABundleAndOfAPlainFolder) {
    const std::pair<const char*, const char*> rows[] = {
        {"/games/Quest.app/Contents/Resources", "/games"},
        {"/games/quest", "/games/quest"},
        {"/games/MyResources", "/games/MyResources"},
        {"/games/NotContents/Resources", "/games/NotContents/Resources"},
    };
    for (auto& [data, app] : rows) EXPECT_EQ(ApplicationFolder(data), app) << data;
}

TEST(FileAccess, TheFileKindsOfTheOpenDialog) {
    FileGame g("kinds");
    g.write(g.app + "/notes.TXT", "");
    g.write(g.app + "/save", "");
    g.write(g.app + "/picture.png", "");
    g.w().Files->codes.SetType(g.app + "/save", "TEXT");
    struct Case {
        const char* kinds;
        bool all;          // every file listed
        const char* listed;  // else: which of notes.TXT, save, picture.png
    } cases[] = {
        {"special/any", true, ""},
        {"text", false, "notes.TXT save"},
        {"Text; special/any", true, ""},
        {" text ;other", false, "notes.TXT save"},
        {"other", true, ""},
        {"", true, ""},
    };
    for (const Case& c : cases) {
        auto shows = ShownFiles(g.w().Files->codes, c.kinds);
        ASSERT_EQ(!shows, c.all) << c.kinds;
        if (c.all) continue;
        std::string listed;
        for (const char* f : {"notes.TXT", "save", "picture.png"})
            if (shows(g.app + "/" + f)) listed += listed.empty() ? f : std::string(" ") + f;
        EXPECT_EQ(listed, c.listed) << c.kinds;
    }
}
