// kestrelite: the player. Chooses the platform and starts the application.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/App.h"
#include "app/CommandLine.h"
#include "presentation/Game.h"
#include "presentation/GameEnd.h"
#include "automation/EventPlayer.h"
#include "formats/png/Png.h"
#include "automation/EventScript.h"
#include "automation/LineTrace.h"
#include "automation/Screenshot.h"
#include "automation/StateDump.h"
#include "automation/TranscriptObserver.h"
#include "events/RuntimeMenu.h"
#include "platform/Menus.h"
#include "platform/headless/HeadlessInput.h"
#include "platform/headless/HeadlessPlatform.h"
#ifdef KL_WITH_QT
#include "platform/qt/QtInput.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtScale.h"
#endif
#include "presentation/GameWindow.h"

#ifndef KL_VERSION
#define KL_VERSION "0.0"
#endif

namespace {

// The events of --events FILE ("-" for standard input), parsed once.
bool ReadEvents(const std::string& file, std::vector<kl::ScriptedEvent>& out) {
    if (file.empty()) return true;
    std::string text;
    if (file == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::cerr << "kestrelite: cannot read " << file << "\n";
            return false;
        }
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string error;
    auto events = kl::ParseEventScript(text, error);
    if (!events) {
        std::cerr << "kestrelite: " << error << "\n";
        return false;
    }
    out = std::move(*events);
    return true;
}

// --transcript FILE ("-" for standard output): where the transcript's lines go.
bool OpenTranscript(const std::string& name, kl::Transcript& transcript, std::ofstream& file) {
    if (name == "-") {
        transcript.setStream(&std::cout);
    } else if (!name.empty()) {
        file.open(name, std::ios::binary);
        if (!file) {
            std::cerr << "kestrelite: cannot write " << name << "\n";
            return false;
        }
        transcript.setStream(&file);
    }
    return true;
}

// --trace FILE ("-" for standard error): the line trace the game's engine is given.
class TraceFile {
public:
    bool open(const std::string& name, kl::Game& game, const kl::Platform& clock) {
        if (name.empty()) return true;
        std::ostream* out = &std::cerr;
        if (name != "-") {
            file_.open(name, std::ios::binary);
            if (!file_) {
                std::cerr << "kestrelite: cannot write " << name << "\n";
                return false;
            }
            out = &file_;
        }
        trace_ = std::make_unique<kl::LineTrace>(*out, clock);
        game.tracer = trace_.get();
        return true;
    }

private:
    std::ofstream file_;
    std::unique_ptr<kl::LineTrace> trace_;
};

// The application's open event: the menu bar first, then the loader.
void OpenGame(kl::Game& game, const std::string& gameArg) {
    kl::RuntimeMenu::Build(game);
    kl::App::Open(game, gameArg);
    if (game.window) game.window->SetUpMenus();
}

int runHeadless(const kl::CommandLine& cl) {
    std::vector<kl::ScriptedEvent> events;
    if (!ReadEvents(cl.eventsFile, events)) return 2;
    kl::HeadlessPlatform platform;
    std::ofstream file;
    if (!OpenTranscript(cl.transcriptFile, platform.transcript(), file)) return 2;
    TraceFile trace;
    kl::Game game(platform);
    game.allowAnyFile = cl.allowAnyFile;
    game.allowLaunch = cl.allowLaunch;
    if (!trace.open(cl.traceFile, game, platform)) return 2;
    kl::TranscriptObserver observer(platform.transcript(), platform);
    game.observer = &observer;
    platform.post([&] { OpenGame(game, cl.game); });
    kl::HeadlessInput input(platform);
    kl::EventPlayer player(platform, input, std::move(events));
    platform.setEventSource([&] { return player.step(); });
    // When the events run out the game is quit as by the Quit menu.
    // The screenshot shows the game when the events have run out, or at its
    // end when it ends before.
    kl::Screenshot shot(cl.screenshotFile, [&] { return kl::PictureArea(platform.window(), game); });
    platform.setOnEventsExhausted([&] {
        shot.take();
        if (platform.menuBar().choose("FileQuit") != kl::MenuBar::Choice::NotHandled) platform.quit(game.exitStatus);
    });
    platform.run();
    for (const std::string& w : player.warnings()) std::cerr << "kestrelite: " << w << "\n";
    platform.record("quit", {{"status", game.exitStatus}});
    if (cl.dumpState) platform.record("state", kl::DumpState(game));
    shot.take();
    return shot.failed() ? 2 : game.exitStatus;
}

#ifdef KL_WITH_QT
// Started from the desktop with no game given and none beside the player: the
// player is asked to choose one. Cancelled, the start-up goes on as before
// (the alert that no game was found).
std::string GameToOpen(kl::Platform& platform, const std::string& gameArg) {
    if (!gameArg.empty() || !kl::App::FindDataFile(platform.files(), "").empty()) return gameArg;
    kl::FileDialogRequest req;
    req.kinds = "kestrelite game";
    const char* home = std::getenv("HOME");
    req.folder = home ? home : "/";
    // Games are kestrelite.dat files; folders (also .app bundles) are always listed.
    req.shows = [](const std::string& path) { return path.size() >= 4 && path.substr(path.size() - 4) == ".dat"; };
    return platform.dialogs().fileDialog(req);
}

int runQt(int& argc, char** argv, const kl::CommandLine& cl) {
    std::vector<kl::ScriptedEvent> events;
    if (!ReadEvents(cl.eventsFile, events)) return 2;
    kl::ApplyWindowScale(argc, argv, cl.scale);
    kl::QtPlatform platform(argc, argv);
    // The same records as headless (the core's, and the platform's alerts,
    // dialogs, sounds ...), in real ticks.
    kl::Transcript transcript;
    std::ofstream file;
    if (!OpenTranscript(cl.transcriptFile, transcript, file)) return 2;
    if (!cl.transcriptFile.empty() || cl.dumpState) platform.setTranscript(&transcript);
    TraceFile trace;
    kl::Game game(platform);
    game.allowAnyFile = cl.allowAnyFile;
    game.allowLaunch = cl.allowLaunch;
    if (!trace.open(cl.traceFile, game, platform)) return 2;
    kl::TranscriptObserver observer(transcript, platform);
    game.observer = &observer;
    kl::QtInput input(platform);
    kl::EventPlayer player(platform, input, std::move(events));
    kl::QtEventPump pump(platform, player, input);
    // The whole window, when the events have run out or at the end.
    kl::Screenshot shot(cl.screenshotFile, [&] { return platform.grabWindow(); });
    platform.post([&] {
        // Under automation the dialogs are answered from the start, also a
        // start-up failure's alert.
        if (!cl.eventsFile.empty() || !cl.screenshotFile.empty()) {
            pump.start(200, [&] {
                shot.take();
                // When the events run out the game is quit as by the Quit menu.
                if (platform.menuBar().choose("FileQuit") != kl::MenuBar::Choice::NotHandled)
                    platform.quit(game.exitStatus);
            });
            player.deliverLeadingAnswers();
        }
        OpenGame(game, GameToOpen(platform, cl.game));
    });
    platform.run();
    for (const std::string& w : player.warnings()) std::cerr << "kestrelite: " << w << "\n";
    transcript.record(platform.ticks(), "quit", {{"status", game.exitStatus}});
    if (cl.dumpState) transcript.record(platform.ticks(), "state", kl::DumpState(game));
    shot.take();
    return shot.failed() ? 2 : game.exitStatus;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = kl::ParseCommandLine(args, error);
    if (!cl) {
        std::cerr << "kestrelite: " << error << "\n" << kl::UsageText();
        return 2;
    }
    if (cl->help) {
        std::cout << kl::UsageText();
        return 0;
    }
    if (cl->version) {
        std::cout << "kestrelite " KL_VERSION "\n";
        return 0;
    }
#ifdef KL_WITH_QT
    return cl->headless ? runHeadless(*cl) : runQt(argc, argv, *cl);
#else
    // A build without Qt has no windows: it plays headless whatever it is told.
    if (!cl->headless) std::cerr << "kestrelite: this build has no window support; playing headless\n";
    return runHeadless(*cl);
#endif
}
