// Where a game's files may be: its application folder and below, its
// preferences folder, the temporary folder and the files chosen in its
// dialogs; the open and save dialogs answered and cancelled; the folders.
#include <gtest/gtest.h>

#include "base/Paths.h"
#include "commands/FileGame.h"
#include "files/FileAccess.h"
#include "files/FileKinds.h"

using namespace kl;
using namespace kl::test;

namespace {
const char* const kLoc = "Card 1, Open Card Event";
}

// Tries each path with every command that could reach a file: the two queries, reading, deleting,
// writing and launching. A fresh game is made for each case, so what one path did cannot change
// the result of the next.
TEST(FileAccess, PathsOutsideTheAllowedFoldersNameNoFile) {
    struct Case {
        const char* what;
        std::string path;  // as the script gives it (a file in the outside folder)
        bool noted;        // refused by its text (else it simply names no file there)
    };
    // Supplies only the absolute folders for the table. The cases count on a FileGame of the same
    // name having the same folders, since the loop builds its links and files from g and not from
    // the probe.
    FileGame probe("sandbox_paths");
    const Case cases[] = {
        {"an absolute path", probe.outside() + "/secret.txt", true},
        {"a relative path with ..", "../outside/secret.txt", true},
        {".. below a subfolder", "sub/../../outside/secret.txt", true},
        {"a symbolic link beside the application that points out", "link/secret.txt", false},
        {"an absolute path through that link", probe.app + "/link/secret.txt", false},
        {"a link in the game's own folder", "own-link/secret.txt", false},
        {"a link to the file itself", "secret-link", false},
        {"a hard link to the file", "hard-link", false},
        {"another bundle's data file", "Other.app/Contents/Resources/kestrelite.dat", false},
    };
    for (const Case& c : cases) {
        FileGame g("sandbox_paths");
        std::filesystem::create_directories(g.app + "/sub");
        // create_symlink throws when the name exists already, so each pass counts on its FileGame
        // starting with emptied folders.
        std::filesystem::create_symlink(g.outside(), g.app + "/link");
        std::filesystem::create_symlink(g.outside(), g.own + "/own-link");
        std::filesystem::create_symlink(g.outside() + "/secret.txt", g.own + "/secret-link");
        g.write(g.outside() + "/secret.txt", "private");
        // The secret must have been written by now: a symbolic link can be made to a missing file,
        // a hard link cannot. A hard link also has no target to resolve. Its path lies wholly
        // inside the game's folder, so only the file itself can show that it has another name
        // elsewhere.
        std::filesystem::create_hard_link(g.outside() + "/secret.txt", g.own + "/hard-link");
        std::filesystem::create_directories(g.app + "/Other.app/Contents/Resources");
        g.write(g.app + "/Other.app/Contents/Resources/kestrelite.dat", "other game");
        // The path goes in as a variable, so the scripts below need no quoting and are the same
        // for every case.
        g.w().SetStringVariable("P$", c.path);
        EXPECT_EQ(g.number("FILEEXISTS(P$)"), 0) << c.what;
        EXPECT_EQ(g.text("FILETYPE$(P$)"), "") << c.what;
        EXPECT_EQ(g.error(), "") << c.what;
        g.run("OPENINFILE 1 | P$\nLETS L$ = FILEREADLINE$(1)", kLoc);
        // A path refused by its text fails at the open itself. The others open nothing without
        // complaint, and the script fails one line later, when it reads from ID 1, which was never
        // set up.
        EXPECT_EQ(g.lastError(), c.noted ? "File name is invalid." : "Tried to access uninitialized file ID \"1\".")
            << c.what;
        // Running is set by hand after a script that ended in an error, so that the next script
        // starts in a running game.
        g.game.Running = true;
        g.run("DELETEFILE P$", kLoc);
        EXPECT_EQ(g.lastError(), "Invalid file path: " + c.path) << c.what;
        EXPECT_EQ(g.read(g.outside() + "/secret.txt"), "private") << c.what;
        g.game.Running = true;
        g.run("OPENOUTFILE 1 | P$\nFILEWRITE 1 | \"x\"\nCLOSEOUTFILE 1", kLoc);
        // What the script reports for the write is left open here; the rule is that neither target
        // changes. For the hard link this matters most, as writing through it would change the
        // very bytes of the secret.
        EXPECT_EQ(g.read(g.outside() + "/secret.txt"), "private") << c.what;
        EXPECT_EQ(g.read(g.app + "/Other.app/Contents/Resources/kestrelite.dat"), "other game") << c.what;
        g.game.Running = true;
        g.run("LAUNCH P$", kLoc);
        EXPECT_EQ(g.lastError(), "Invalid parameter in LAUNCH.") << c.what;
        // One note names a path refused by its text.
        ASSERT_EQ(g.notes.size(), c.noted ? 1u : 0u) << c.what;
        // Six commands were given the same path, yet it is noted once; a path that merely leads
        // nowhere is not noted at all.
        if (c.noted) {
            EXPECT_NE(g.notes[0].find(c.path), std::string::npos) << g.notes[0];
        }
    }
}

TEST(FileAccess, ADanglingLinkLeadsNowhere) {
    // The create would follow the link out of the game's folder.
    FileGame g("sandbox_dangling");
    std::filesystem::create_symlink(g.outside() + "/made.txt", g.own + "/save.txt");
    // A relative target is resolved from the folder that holds the link, so this one climbs four
    // levels from the game's own folder before it goes down into the outside folder.
    std::filesystem::create_symlink("../../../../outside/made2.txt", g.own + "/relative.txt");
    g.run("OPENOUTFILE 1 | \"save.txt\"", kLoc);
    EXPECT_EQ(g.lastError(), "File can't be created.");
    g.game.Running = true;
    g.run("OPENOUTFILE 1 | \"relative.txt\"", kLoc);
    EXPECT_EQ(g.lastError(), "File can't be created.");
    // The error alone would not prove this: a create that followed the link could leave an empty
    // file behind and still report failure.
    EXPECT_FALSE(g.exists(g.outside() + "/made.txt"));
    EXPECT_FALSE(g.exists(g.outside() + "/made2.txt"));
    // A link that stays inside is followed.
    std::filesystem::create_symlink("real.txt", g.own + "/alias.txt");
    g.game.Running = true;
    // real.txt does not exist yet, so this link dangles just as the first two did. The difference
    // is that its target lies inside the game's folder, so the write may create it.
    g.run("OPENOUTFILE 1 | \"alias.txt\"\nFILEWRITE 1 | \"in\"\nCLOSEOUTFILE 1", kLoc);
    EXPECT_EQ(g.read(g.own + "/real.txt"), "in");
}

TEST(FileAccess, AGameInTheHomeFolderReachesNothingElseOfIt) {
    FileGame g("sandbox_home");
    const std::string home = g.base + "/home";
    std::filesystem::create_directories(home + "/.ssh");
    // Puts a made-up home folder in place of the real one, with the preferences and data folders
    // below it, before any script asks for them.
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    g.write(home + "/.ssh/id_rsa", "KEY");
    g.write(home + "/.bashrc", "rc");
    g.write(home + "/notes.txt", "mine");
    std::filesystem::create_directories(home + "/Game.app/Contents/Resources");
    g.write(home + "/Game.app/Contents/Resources/kestrelite.dat", "data");
    // The game was built with other folders, so both are moved by hand. They keep the relation
    // ApplicationFolder gives for a bundle: the Resources folder of Game.app leads to the folder
    // that holds Game.app, which here is the home folder itself.
    g.game.dataFolder = home + "/Game.app/Contents/Resources";
    g.w().RootFolder = home;
    // The preferences folder is home/.config/kestrelite/, so two steps up from it spell the home
    // folder by an absolute path that never names it outright.
    g.run("LETS H$ = PREFERENCESFOLDER$ + \"../../\"\n"
          "LETN K = FILEEXISTS(H$ + \".ssh/id_rsa\")\nLETN N = FILEEXISTS(\"notes.txt\")\n"
          "OPENOUTFILE 1 | H$ + \".bashrc\"\nFILEWRITE 1 | \"absolute\"\nCLOSEOUTFILE 1");
    // An absolute path below the application folder is taken like a relative one, so the open
    // raises no error. It still must not touch the file in the home folder, which the next check
    // proves.
    EXPECT_EQ(g.error(), "");
    EXPECT_EQ(g.read(home + "/.bashrc"), "rc");
    EXPECT_EQ(g.num("K"), 0);
    EXPECT_EQ(g.num("N"), 0);
    g.game.Running = true;
    // Beside the application: the game's own data folder.
    g.run("OPENOUTFILE 1 | \".bashrc\"\nFILEWRITE 1 | \"game\"\nCLOSEOUTFILE 1\n"
          "OPENOUTFILE 2 | \"kestrelite.dat\"\nCLOSEOUTFILE 2\n"
          "OPENOUTFILE 3 | \"Game.app/Contents/Resources/kestrelite.dat\"");
    EXPECT_EQ(g.lastError(), "File name is invalid.");  // its own application is never written
    EXPECT_EQ(g.read(home + "/.bashrc"), "rc");
    // The game's own folder is XDG_DATA_HOME followed by kestrelite/games and the bundle's name
    // without .app, so Game.app gives games/Game.
    EXPECT_EQ(g.read(home + "/.local/share/kestrelite/games/Game/.bashrc"), "game");
    EXPECT_EQ(g.read(home + "/Game.app/Contents/Resources/kestrelite.dat"), "data");
    // Its own bundle may be read.
    EXPECT_EQ(g.number("FILEEXISTS(\"Game.app/Contents/Resources/kestrelite.dat\")"), 1);
    // The save dialog proposes a name, never a place, and starts in the game's folder.
    g.game.Running = true;
    // No answer is queued, so the dialog takes the name proposed. The script's full path is cut to
    // its last part, .bashrc, and joined to the game's own folder.
    EXPECT_EQ(g.text("SAVEFILE$(\"" + home + "/.bashrc\")"), home + "/.local/share/kestrelite/games/Game/.bashrc");
    EXPECT_EQ(g.platform.transcript().ofType("file").back()["name"], ".bashrc");
    g.platform.headlessDialogs().queue({DialogAnswer::File, "a.txt"});
    EXPECT_EQ(g.text("OPENFILE$(\"special/any\")"), "");  // a.txt is not in the game's folder
    g.write(home + "/.local/share/kestrelite/games/Game/a.txt", "");
    // The earlier answer was used up by the dialog that failed, so it is queued again for this
    // one.
    g.platform.headlessDialogs().queue({DialogAnswer::File, "a.txt"});
    EXPECT_EQ(g.text("OPENFILE$(\"special/any\")"), home + "/.local/share/kestrelite/games/Game/a.txt");
}

TEST(FileAccess, TheGameFolderPreferencesAndTemporaryFolderAreReachable) {
    FileGame g("sandbox_allowed");
    std::filesystem::create_directories(g.own + "/saves");
    const std::string systemTemp = g.base + "/tmp";
    g.write(systemTemp + "/agent.sock", "another program's");
    // Both names lie in the system's temporary folder, but a script's path there is led to the
    // run's private folder. The script can therefore make and find its own file, while agent.sock,
    // which really exists under the name given, is not found.
    g.w().SetStringVariable("T$", systemTemp + "/kestrelite_file_test.txt");
    g.w().SetStringVariable("A$", systemTemp + "/agent.sock");
    g.run("OPENOUTFILE 1 | \"saves/a.txt\"\nCLOSEOUTFILE 1\n"
          "OPENOUTFILE 2 | PREFERENCESFOLDER$ + \"Scores\"\nFILEWRITE 2 | \"99\"\nCLOSEOUTFILE 2\n"
          "OPENOUTFILE 3 | T$\nFILEWRITE 3 | \"t\"\nCLOSEOUTFILE 3\nLETN TE = FILEEXISTS(T$)\n"
          "LETN AE = FILEEXISTS(A$)\n"
          "OPENOUTFILE 4 | \"saves/../b.txt\"\nCLOSEOUTFILE 4\n"
          "LETN E = FILEEXISTS(\"" + g.app + "/saves/a.txt\")");
    EXPECT_EQ(g.error(), "");
    EXPECT_TRUE(g.exists(g.own + "/saves/a.txt"));
    // A path with .. is allowed as long as it stays inside: saves/../b.txt comes out as b.txt in
    // the game's own folder.
    EXPECT_TRUE(g.exists(g.own + "/b.txt"));
    EXPECT_FALSE(g.exists(g.app + "/b.txt"));
    EXPECT_EQ(g.read(g.base + "/config/kestrelite/Scores"), "99");
    // The system's temporary folder is the run's own, private one.
    EXPECT_EQ(g.num("TE"), 1);
    EXPECT_EQ(g.num("AE"), 0);
    EXPECT_FALSE(g.exists(systemTemp + "/kestrelite_file_test.txt"));
    const std::string temp = g.platform.files().tempFolder();
    EXPECT_EQ(ParentFolder(temp), systemTemp);
    EXPECT_EQ(g.read(temp + "/kestrelite_file_test.txt"), "t");
    // owner_all is mode 0700: no other user can list the folder or open anything in it.
    EXPECT_EQ(std::filesystem::status(temp).permissions(), std::filesystem::perms::owner_all);
    // The script asked for the file under the application folder, where it was never written; the
    // game's own copy answers for that path too.
    EXPECT_EQ(g.num("E"), 1);
    EXPECT_TRUE(g.notes.empty());
}

TEST(FileAccess, FilesShippedBesideTheApplicationAreReadThenTheGamesOwn) {
    FileGame g("sandbox_shipped");
    // These files are laid down before the first file command. What counts as shipped is settled
    // from then on, as later.txt shows at the end of the test. The hidden file and the content of
    // another bundle are left out although they are there from the start.
    g.write(g.app + "/scores.txt", "Ada\r");
    g.write(g.app + "/.hidden", "no");
    std::filesystem::create_directories(g.app + "/levels");
    g.write(g.app + "/levels/1.txt", "L1");
    std::filesystem::create_directories(g.app + "/Other.app");
    g.write(g.app + "/Other.app/x", "no");
    g.run("OPENINFILE 1 | \"scores.txt\"\nLETS S$ = FILEREADLINE$(1)\nCLOSEINFILE 1\n"
          "LETN L = FILEDATALENGTH(\"levels/1.txt\")\nLETN H = FILEEXISTS(\".hidden\")\n"
          "LETN O = FILEEXISTS(\"Other.app/x\")");
    EXPECT_EQ(g.error(), "");
    EXPECT_EQ(g.str("S$"), "Ada");
    EXPECT_EQ(g.num("L"), 2);
    EXPECT_EQ(g.num("H"), 0);
    EXPECT_EQ(g.num("O"), 0);
    // Written: the game's own copy, read from then on; the shipped one stays.
    g.run("OPENOUTFILE 1 | \"scores.txt\"\nFILEWRITELINE 1 | \"Robin\"\nCLOSEOUTFILE 1\n"
          "OPENOUTFILE 2 | \"levels/2.txt\"\nCLOSEOUTFILE 2\n"
          "OPENINFILE 1 | \"scores.txt\"\nLETS S$ = FILEREADLINE$(1)\nCLOSEINFILE 1");
    EXPECT_EQ(g.error(), "");
    EXPECT_EQ(g.str("S$"), "Robin");
    EXPECT_EQ(g.read(g.app + "/scores.txt"), "Ada\r");
    // The test made a levels folder only beside the application; the write makes its counterpart
    // in the game's own folder.
    EXPECT_TRUE(g.exists(g.own + "/levels/2.txt"));
    // Deleted: neither copy is seen again, and the shipped file stays.
    g.run("DELETEFILE \"scores.txt\"\nLETN A = FILEEXISTS(\"scores.txt\")\n"
          "DELETEFILE \"levels/1.txt\"\nLETN B = FILEEXISTS(\"levels/1.txt\")");
    EXPECT_EQ(g.error(), "");
    // scores.txt had an own copy lying over the shipped one, so removing just that copy would
    // bring Ada back into view. levels/1.txt had only the shipped file, which may not be removed,
    // so the deletion has to be remembered instead.
    EXPECT_EQ(g.num("A"), 0);
    EXPECT_EQ(g.num("B"), 0);
    EXPECT_EQ(g.read(g.app + "/levels/1.txt"), "L1");
    // A file put beside the application later was not shipped.
    g.write(g.app + "/later.txt", "x");
    EXPECT_EQ(g.number("FILEEXISTS(\"later.txt\")"), 0);
}

TEST(FileAccess, NothingIsShippedInTheUsersOwnFolders) {
    FileGame probe("sandbox_not_own");
    const std::string home = probe.base + "/home";
    struct Case {
        const char* what;
        std::string folder;
    } cases[] = {
        {"the home folder", home},
        {"Downloads", home + "/Downloads"},
        {"a folder named in user-dirs.dirs", home + "/Stuff"},
        {"above the home folder", probe.base},
        {"the temporary folder", probe.base + "/tmp"},
    };
    for (const Case& c : cases) {
        FileGame g("sandbox_not_own");
        std::filesystem::create_directories(home + "/.config");
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
        // Stuff is not a name that could be known beforehand, so this case passes only if the file
        // is read and $HOME in it is replaced by the home folder.
        g.write(home + "/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Stuff\"\n");
        std::filesystem::create_directories(c.folder);
        g.write(c.folder + "/private.txt", "mine");
        g.w().RootFolder = c.folder;
        // private.txt does lie directly in the application folder here, so a game anywhere else
        // would see it as shipped.
        EXPECT_EQ(g.number("FILEEXISTS(\"private.txt\")"), 0) << c.what;
        EXPECT_FALSE(ShippedFiles::IsGamesOwnFolder(g.platform.files(), c.folder)) << c.what;
    }
    // Lying below the home folder is no bar in itself; a folder that is not one of the user's own
    // still counts as the game's. The path alone decides here, as the test never creates the
    // folder.
    EXPECT_TRUE(ShippedFiles::IsGamesOwnFolder(probe.platform.files(), home + "/Games/Quest"));
}

TEST(FileAccess, AFileChosenInADialogIsReachable) {
    FileGame g("sandbox_chosen");
    // Chosen files may lie anywhere, as the player chose them.
    std::string chosen = g.outside() + "/saved game";
    // Queued ahead of the script, because the dialog takes its answer while the script is running.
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
    g.w().Files.access.allowAnyFile = true;
    g.run("OPENOUTFILE 1 | \"../outside/free.txt\"\nFILEWRITE 1 | \"ok\"\nCLOSEOUTFILE 1");
    EXPECT_EQ(g.error(), "");
    EXPECT_EQ(g.read(g.outside() + "/free.txt"), "ok");
    EXPECT_TRUE(g.notes.empty());
    // The game's own flag (from --allow-any-file) reaches the window's files.
    test::TestGame t;
    EXPECT_FALSE(t.w().Files.access.allowAnyFile);
    HeadlessPlatform p;
    Game game(p);
    // Both flags are set before the window is made, and the window shows them without any further
    // call.
    game.allowAnyFile = true;
    game.allowLaunch = true;  // --allow-launch likewise
    GameWindow w(game);
    EXPECT_TRUE(w.Files.access.allowAnyFile);
    EXPECT_TRUE(w.Files.launches.allowAll);
    EXPECT_FALSE(t.w().Files.launches.allowAll);
}

TEST(FileAccess, OpenAndSaveDialogsOnTheHeadlessPlatform) {
    struct Case {
        const char* what;
        std::vector<DialogAnswer> answers;
        const char* expression;
        std::string want;  // "OWN/" stands for the game's data folder, where the dialogs start
        const char* dialog;
        const char* kinds;
        const char* name;  // proposed
        bool defaulted;
    } cases[] = {
        {"open cancelled", {{DialogAnswer::Cancel, ""}}, "OPENFILE$(\"text\")", "", "open", "text", "", false},
        {"open answered", {{DialogAnswer::File, "a.txt"}}, "OPENFILE$(\"te\" + \"xt\")", "OWN/a.txt", "open", "text", "",
         false},
        {"open with no answer", {}, "OPENFILE$(\"special/any\")", "", "open", "special/any", "", true},
        {"open of a file that is not there", {{DialogAnswer::File, "none.txt"}}, "OPENFILE$(\"text\")", "", "open",
         "text", "", false},
        {"save answered", {{DialogAnswer::File, "new.sav"}}, "SAVEFILE$(\"Game 1\")", "OWN/new.sav", "save",
         "special/any", "Game 1", false},
        {"save with no answer takes the name proposed", {}, "SAVEFILE$(\"Game 1\")", "OWN/Game 1", "save",
         "special/any", "Game 1", true},
        {"save cancelled", {{DialogAnswer::Cancel, ""}}, "SAVEFILE$(\"Game 1\")", "", "save", "special/any", "Game 1",
         false},
        {"save quit", {{DialogAnswer::Quit, ""}}, "SAVEFILE$(\"Game 1\")", "", "save", "special/any", "Game 1", false},
    };
    // With nothing queued the two dialogs differ: open behaves as if cancelled and gives an empty
    // string, while save accepts the proposed name. The record marks both as defaulted, which
    // tells them from a real cancel.
    for (const Case& c : cases) {
        FileGame g("dialogs");
        g.write(g.own + "/a.txt", "x");
        for (const DialogAnswer& a : c.answers) g.platform.headlessDialogs().queue(a);
        // substr(3) drops OWN but keeps the slash, so "OWN/a.txt" becomes the own folder followed
        // by "/a.txt".
        std::string want = c.want.rfind("OWN/", 0) == 0 ? g.own + c.want.substr(3) : c.want;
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
    // Without XDG_CONFIG_HOME the folder falls back to .config below HOME. The second call must
    // look at the environment afresh; a path kept from the first call would fail here.
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", (g.base + "/home").c_str(), 1);
    EXPECT_EQ(g.text("PREFERENCESFOLDER$"), g.base + "/home/.config/kestrelite/");
}

TEST(FileAccess, TheApplicationFolderOfABundleAndOfAPlainFolder) {
    // Only a path ending in a folder named *.app, then Contents, then Resources is cut back, by
    // all three parts. The last two rows show that whole folder names are compared: MyResources
    // and NotContents merely end in the right letters.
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
    // The file has no extension, so this type code is all that makes it a text file; notes.TXT is
    // one by its extension, whatever its case.
    g.w().Files.codes.SetType({g.app + "/save", "", true}, "TEXT");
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
        // An empty result means no filter at all. Kinds are split at semicolons, with spaces and
        // case ignored, and an unknown one is dropped: " text ;other" filters for text alone,
        // while "other" by itself leaves nothing to filter by and so shows every file.
        auto shows = ShownFiles(g.w().Files.codes, c.kinds);
        ASSERT_EQ(!shows, c.all) << c.kinds;
        if (c.all) continue;
        std::string listed;
        for (const char* f : {"notes.TXT", "save", "picture.png"})
            if (shows(g.app + "/" + f)) listed += listed.empty() ? f : std::string(" ") + f;
        EXPECT_EQ(listed, c.listed) << c.kinds;
    }
}

TEST(FileAccess, ProbingForFilesNamesAHundredPathsThenCountsTheRest) {
    // Two million probes once wrote 913 MB to standard error and held every path.
    FileGame g("sandbox_probes");
    g.run("FOR I = 1 TO 20000\nLETN K = FILEEXISTS(\"/etc/probe\" + STR$(I))\nNEXT I", kLoc);
    // Of 20000 different paths 100 are named and 19900 only counted. A summary comes when that
    // count reaches a power of ten, and the next one, 100000, is never reached, so five summaries
    // follow the hundred names.
    ASSERT_EQ(g.notes.size(), 105u);  // a hundred named, then 1, 10, 100, 1000 and 10000 more
    EXPECT_NE(g.notes[99].find("/etc/probe100"), std::string::npos) << g.notes[99];
    EXPECT_EQ(g.notes[100].rfind("refused access to 100 paths and 1 more", 0), 0u) << g.notes[100];
    EXPECT_EQ(g.notes[104].rfind("refused access to 100 paths and 10000 more", 0), 0u) << g.notes[104];
    // A path already named is not counted again.
    g.run("LETN K = FILEEXISTS(\"/etc/probe1\")", kLoc);
    EXPECT_EQ(g.notes.size(), 105u);
}
