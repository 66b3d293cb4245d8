/*
 * Runs script commands in a game of three cards and checks their effects on the field, the current
 * card and the platform. A command's text goes in through run(); alerts, sounds, addresses and
 * launches come back as JSON records in the platform's transcript, picked by type. The order of
 * scripts is read from L$, to which the test scripts append a word each. Time is the platform's
 * own virtual clock, so waits cost no real time. An error closes the game, so cases that may fail
 * get a new one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "events/Support.h"
#include "files/FileSlots.h"
#include "files/LaunchPermission.h"

using namespace kl;

namespace {
// Each card's close script and the game's close script log a word, so log() shows which of them
// ran and in what order. A game closed by an error logs none of them.
struct CmdGame : test::EventGame {
    CmdGame() : EventGame(3) {
        for (int c = 1; c <= 3; ++c) card(c).Scripts[kCardClose] = Log("close" + std::to_string(c));
        game.GlobalScripts[kGlobalCloseGame] = Log("closegame");
        // Done after the scripts are in place. This first move logs nothing, so a test's log
        // starts empty.
        w().ChangeCard(1);
    }
    std::vector<Json> records(const char* type) { return platform.transcript().ofType(type); }
};
}  // namespace

TEST(GeneralCommands, PrintAppendsAtTheEnd) {
    const std::pair<const char*, const char*> rows[] = {
        {"PRINT", "\r"},
        {"PRINT ;", ""},
        {"PRINT \"ab\"", "ab\r"},
        {"PRINT \"ab\";   ", "ab"},  // trimmed first: still the semicolon form
    };
    for (auto& [line, out] : rows) {
        CmdGame g;
        g.card(1).Text = "x";
        // The text was set on the card itself; going to the card brings it into the field.
        g.w().ChangeCard(1);
        // The selection covers the "x", so a PRINT that wrote at the selection would replace it.
        // The output must go to the end and leave the insertion point behind it: for "ab" that is
        // 1 + 3 = 4, the \r included.
        g.field().setSelection(0, 1);
        g.run(line);
        EXPECT_EQ(g.field().text(), std::string("x") + out) << line;
        EXPECT_EQ(g.field().selStart(), int(1 + std::string(out).size())) << line;
    }
    CmdGame g;
    g.run("PRINT \"a\"\nCLEAR");
    EXPECT_EQ(g.field().text(), "");
}

TEST(GeneralCommands, GotoCardChangesCardAndGoesOn) {
    CmdGame g;
    // 2.7 goes to card 2. The close script of card 1 runs within the command, before the rest of
    // the script goes on, hence "close1," and then "after,".
    g.run("GOTOCARD 2.7\nLETS L$ = L$ + \"after,\"");
    EXPECT_EQ(g.w().card, 2);
    EXPECT_EQ(g.log(), "close1,after,");
    // The game has three cards, so 0 and 4 lie just outside. The fraction is cut toward zero: -2.5
    // is reported as -2, not -3.
    for (auto [line, msg] : {std::pair{"GOTOCARD 0", "Invalid card: 0"}, {"GOTOCARD 4", "Invalid card: 4"},
                             {"GOTOCARD -2.5", "Invalid card: -2"}}) {
        CmdGame e;
        e.run(std::string(line) + "\nLETS L$ = L$ + \"after,\"", "Card 1, Button 1");
        EXPECT_EQ(e.lastError(), msg);
        EXPECT_EQ(e.firstErrorLocation(), "Card 1, Button 1");
        EXPECT_EQ(e.log(), "");  // the run ended; the game closed without its close scripts
        EXPECT_FALSE(e.game.Running);
    }
}

TEST(GeneralCommands, QuitRunsTheCloseScriptsOnceAndNeverReturns) {
    CmdGame g;
    g.run("QUIT\nLETS L$ = L$ + \"after,\"");
    // The card's close script runs before the game's, each once, and the line after QUIT is not
    // run.
    EXPECT_EQ(g.log(), "close1,closegame,");
    EXPECT_TRUE(g.platform.quitRequested());
}

TEST(GeneralCommands, AlertsShowTheirUnits) {
    struct Row {
        const char* line;
        const char* icon;
        const char* message;
    };
    // NOTEALERT joins its two units with an empty line between them, while CAUTIONALERT shows only
    // the first of its units.
    const Row rows[] = {
        {"NOTEALERT \"Hello\"", "note", "Hello"},
        {"NOTEALERT \"Hello\" | \"World\"", "note", "Hello\n\nWorld"},
        {"CAUTIONALERT \"Hello\" | \"World\" | \"More\"", "caution", "Hello"},
    };
    for (const Row& r : rows) {
        CmdGame g;
        g.run(r.line);
        auto alerts = g.records("alert");
        ASSERT_EQ(alerts.size(), 1u) << r.line;
        EXPECT_EQ(alerts[0]["icon"], r.icon) << alerts[0];
        EXPECT_EQ(alerts[0]["message"], r.message) << alerts[0];
        EXPECT_EQ(alerts[0]["default"], true);
        EXPECT_TRUE(g.records("beep").empty());  // no alert sound before them
    }
}

TEST(GeneralCommands, ServicesAreHandedToThePlatform) {
    CmdGame g;
    g.run("BEEP\nSPEAKSTRING \"Hi\" + \" there\"\nGOTOURL \"http://example.com/\"\nABOUTWINDOW");
    EXPECT_EQ(g.records("beep").size(), 1u);
    ASSERT_EQ(g.records("speak").size(), 1u);
    EXPECT_EQ(g.records("speak")[0]["text"], "Hi there");
    ASSERT_EQ(g.records("url").size(), 1u);
    EXPECT_EQ(g.records("url")[0]["url"], "http://example.com/");
    EXPECT_TRUE(g.platform.aboutBox().visible());
}

TEST(GeneralCommands, LaunchOpensExistingFilesOnly) {
    std::string dir = std::string(KL_BINARY_DIR) + "/launch_fixture";  // this test alone uses it
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/readme.txt") << "hello";
    CmdGame g;
    g.w().RootFolder = dir;
    g.w().Files.launches.allowAll = true;  // --allow-launch: nothing is asked
    // A name relative to the root folder and the full path must both reach the platform as the
    // same full path.
    g.run("LAUNCH \"readme.txt\"\nLAUNCH \"" + dir + "/readme.txt\"");
    auto l = g.records("launch");
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0]["path"], dir + "/readme.txt");
    EXPECT_EQ(l[1]["path"], dir + "/readme.txt");
    // A missing file is an error even with every launch allowed. It ends the script, so neither
    // "after," nor a close script is logged.
    g.run("LAUNCH \"missing.txt\"\nLETS L$ = L$ + \"after,\"", "Card 1, Open Card Event");
    EXPECT_EQ(g.lastError(), "Invalid parameter in LAUNCH.");
    EXPECT_EQ(g.log(), "");
}

TEST(GeneralCommands, OnlyWebAndMailAddressesOpenWithoutAsking) {
    struct Case {
        const char* url;
        bool asked;
    } cases[] = {
        {"http://example.com/", false}, {"HTTPS://example.com/", false}, {"mailto:a@example.com", false},
        {"file:///etc/passwd", true},   {"/usr/bin/xterm", true},        {"javascript:alert(1)", true},
        {"smb://host/share", true},     {"example.com", true},
    };
    for (const Case& c : cases) {
        // A new game for each address, so neither an earlier answer nor the limit on how often
        // addresses open can affect the result.
        CmdGame g;
        g.run(std::string("GOTOURL \"") + c.url + "\"");
        auto alerts = g.records("alert");
        ASSERT_EQ(alerts.size(), c.asked ? 1u : 0u) << c.url;
        // Unanswered, the question takes its default: nothing is opened.
        EXPECT_EQ(g.records("url").size(), c.asked ? 0u : 1u) << c.url;
        if (c.asked) {
            EXPECT_EQ(alerts[0]["buttons"], (Json{"Don't Open", "Open"})) << c.url;
            EXPECT_EQ(alerts[0]["answer"], "Don't Open");
            // The question has to show the address, since the player decides by it.
            EXPECT_NE(alerts[0]["message"].get<std::string>().find(c.url), std::string::npos);
        }
    }
}

TEST(GeneralCommands, AddressesOpenAtMostOnceASecondAndMailKeepsNoAttachment) {
    CmdGame g;
    // The numbers make all 200 addresses different, so the rest are held back by time and not as
    // repeats. The virtual clock stands still during the loop, and only the first one opens.
    g.run("FOR I = 1 TO 200\nGOTOURL \"http://example.com/\" + STR$(I)\nNEXT I");
    ASSERT_EQ(g.records("url").size(), 1u);
    EXPECT_EQ(g.records("url")[0]["url"], "http://example.com/1");
    // One full second passes, which makes room for the next address.
    g.platform.advanceMicroseconds(1000000);
    // Parameter names are compared decoded and without regard to case: "att%61ch" is "attach",
    // because %61 is "a". Subject and body keep their order.
    g.run("GOTOURL \"mailto:a@example.com?subject=Hi&attach=/home/you/.ssh/id_rsa&body=x&ATTACHMENT=a&att%61ch=b\"");
    ASSERT_EQ(g.records("url").size(), 2u);
    EXPECT_EQ(g.records("url")[1]["url"], "mailto:a@example.com?subject=Hi&body=x");
    // With no parameter left, the "?" goes too. A bare "attach" without a value is dropped, but
    // "attachments" is another name and stays.
    struct Case {
        const char *in, *out;
    } cases[] = {
        {"mailto:a@example.com", "mailto:a@example.com"},
        {"mailto:a@example.com?attach=x", "mailto:a@example.com"},
        {"mailto:a@example.com?attachment=%2Fetc%2Fpasswd&cc=b@example.com", "mailto:a@example.com?cc=b@example.com"},
        {"mailto:?attachments=x&attach", "mailto:?attachments=x"},
    };
    for (const Case& c : cases) EXPECT_EQ(LaunchPermission::WithoutAttachments(c.in), c.out) << c.in;
    // --allow-launch lifts both.
    CmdGame trusted;
    trusted.w().Files.launches.allowAll = true;
    // Two addresses in one run, with no time between them, both open, and the attachment stays.
    trusted.run("GOTOURL \"mailto:a@example.com?attach=x\"\nGOTOURL \"http://example.com/\"");
    EXPECT_EQ(trusted.records("url").size(), 2u);
    EXPECT_EQ(trusted.records("url")[0]["url"], "mailto:a@example.com?attach=x");
}

TEST(GeneralCommands, LaunchAsksOnceForEachPathAndTheAnswerHoldsForTheRun) {
    std::string dir = std::string(KL_BINARY_DIR) + "/launch_fixture_asks";  // a folder of its own
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/run.sh") << "#!/bin/sh\n";
    std::ofstream(dir + "/notes.txt") << "hello";
    CmdGame g;
    g.w().RootFolder = dir;
    // Only one answer is queued and the first question takes it. The later ones fall back to the
    // default, "Don't Open".
    g.platform.headlessDialogs().queue({DialogAnswer::Text, "Open"});
    g.run("LAUNCH \"notes.txt\"\nLAUNCH \"notes.txt\"\nLAUNCH \"run.sh\"\nLAUNCH \"run.sh\"\n"
          "GOTOURL \"file:///x\"\nLETS L$ = L$ + \"after,\"");
    auto alerts = g.records("alert");
    // Five commands, three questions: the second LAUNCH of each file reuses the answer given for
    // its path, be it yes or no. So notes.txt is launched twice and run.sh not at all.
    ASSERT_EQ(alerts.size(), 3u);  // notes.txt (opened), run.sh and the address (not opened)
    EXPECT_EQ(alerts[0]["answer"], "Open");
    EXPECT_EQ(alerts[1]["answer"], "Don't Open");
    EXPECT_NE(alerts[1]["message"].get<std::string>().find("run.sh"), std::string::npos);
    auto l = g.records("launch");
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0]["path"], dir + "/notes.txt");
    EXPECT_EQ(l[1]["path"], dir + "/notes.txt");
    EXPECT_TRUE(g.records("url").empty());
    EXPECT_EQ(g.log(), "after,");  // refusing is not an error
}

TEST(GeneralCommands, WaitLetsTicksPassAndFractionsAreDropped) {
    const std::pair<const char*, int64_t> rows[] = {{"WAIT 0", 0}, {"WAIT -5", 0}, {"WAIT 30", 30}, {"WAIT 1.5", 1},
                                                     {"WAIT SQRT(-1)", 0}};  // not a number: no wait
    for (auto [line, ticks] : rows) {
        CmdGame g;
        int64_t t0 = g.platform.ticks();
        g.run(line);
        // The difference is compared, so ticks that passed while the game was set up do not count.
        EXPECT_EQ(g.platform.ticks() - t0, ticks) << line;
    }
}

TEST(GeneralCommands, QuitChosenDuringAWaitEndsTheGameOnceTheScriptHasUnwound) {
    CmdGame g;
    g.w().SetUpMenus();
    g.w().events.Waiting = true;  // as inside a WAIT
    // The choice counts as handled although the game still runs: during a wait, quitting is only
    // noted.
    EXPECT_EQ(g.platform.menuBar().choose("FileQuit"), MenuBar::Choice::Handled);
    EXPECT_EQ(g.platform.menuBar().choose("AboutGame"), MenuBar::Choice::Handled);
    EXPECT_FALSE(g.platform.aboutBox().visible());  // other choices wait with the game
    EXPECT_TRUE(g.game.Running);
    g.run("WAIT 6000\nLETS L$ = L$ + \"unwound,\"");  // the wait ends at once
    g.w().events.Waiting = false;
    EXPECT_LT(g.platform.ticks(), 100);
    // The closing itself was posted. It runs here, after the script has finished, so "unwound,"
    // comes before the words of the close scripts.
    g.platform.drainPosted();
    EXPECT_EQ(g.log(), "unwound,close1,closegame,");
    EXPECT_FALSE(g.game.Running);
}

TEST(GeneralCommands, InputOpensTheFieldAtTheEndOfItsText) {
    CmdGame g;
    // The semicolon keeps the line end away, so the field holds exactly "Name?". EditFix is then
    // 5, the length of the text that was there before the player types.
    g.run("PRINT \"Name?\";\nINPUT\nLETS L$ = L$ + \"goes on,\"");
    EXPECT_FALSE(g.field().readOnly());
    EXPECT_EQ(g.w().fieldGuard.EditFix, 5);
    EXPECT_EQ(g.w().fieldGuard.FieldGoodText, "Name?");
    // INPUT does not hold up the script: the next line runs before anything is typed.
    EXPECT_EQ(g.log(), "goes on,");
    g.card(1).Scripts[kCardInput] = test::Script("LETS L$ = L$ + INPUT$ + \",\"");
    g.game.GlobalScripts[kGlobalHelpAndInput] = test::EventGame::Log("global");
    // Return hands over only what was typed after the prompt, "Zed". The card's input script runs
    // first and the global one after it.
    g.events("type Zed\nkey return\n");
    EXPECT_EQ(g.log(), "goes on,Zed,global,");
    CmdGame loc;
    loc.run("INPUT");
    loc.card(1).Scripts[kCardInput] = "FAIL";
    loc.game.GlobalScripts[kGlobalHelpAndInput] = test::EventGame::Log("global");
    loc.events("key enter\n");
    EXPECT_EQ(loc.firstErrorLocation(), "Card 1, Input Event");
    EXPECT_EQ(loc.log(), "");  // the engine runs no line once the game has stopped
}

TEST(GeneralCommands, AnArgumentThatFailsStopsTheCommandBeforeItsEffect) {
    const char* lines[] = {
        "SPEAKSTRING NOSUCH$(1)", "GOTOURL NOSUCH$(1)",  "NOTEALERT NOSUCH$(1)", "NOTEALERT \"a\" | NOSUCH$(1)",
        "CAUTIONALERT NOSUCH$(1)", "PRINT NOSUCH$(1)",   "GOTOCARD NOSUCH(3)",  "LAUNCH NOSUCH$(1)",
    };
    for (const char* line : lines) {
        CmdGame g;
        g.run(std::string(line) + "\nLETS L$ = L$ + \"after,\"");
        EXPECT_FALSE(g.game.Running) << line;
        EXPECT_EQ(g.observer.errors.size(), 1u) << line;
        // Reporting the error shows one alert by itself, so a count of one means the command added
        // none.
        EXPECT_EQ(g.records("alert").size(), 1u) << line;  // the error's alert only
        EXPECT_TRUE(g.records("speak").empty() && g.records("url").empty() && g.records("launch").empty()) << line;
        EXPECT_EQ(g.field().text(), "") << line;
        EXPECT_EQ(g.w().card, 1) << line;
        EXPECT_EQ(g.log(), "") << line;
    }
}

TEST(GeneralCommands, AVeryLongWaitEndsInVirtualTimeAtOnce) {
    CmdGame g;
    // 1e12 ticks fit the clock exactly, while 1e300 is far beyond a 64-bit integer and must be
    // limited before it is converted. After both waits the script goes on.
    g.run("WAIT 1e12\nLETS L$ = L$ + \"after,\"");
    EXPECT_EQ(g.platform.ticks(), int64_t(1e12));
    g.run("WAIT 1e300\nLETS L$ = L$ + \"after,\"");  // held to the virtual clock's range
    EXPECT_GT(g.platform.ticks(), int64_t(1e12));
    EXPECT_EQ(g.log(), "after,after,");
}
