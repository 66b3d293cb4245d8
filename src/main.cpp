// kestrelite: the player. Chooses the platform and starts the application.
#include <fstream>
#include <iostream>
#include <memory>

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/GameMethods.h"
#include "automation/StateDump.h"
#include "events/RuntimeMenu.h"
#include "formats/png/ImageFile.h"
#include "platform/Menus.h"
#include "automation/EventScript.h"
#include "platform/headless/HeadlessEventPlayer.h"
#include "platform/headless/HeadlessPlatform.h"
#ifdef KL_WITH_QT
#include "platform/qt/QtEventPlayer.h"
#include "platform/qt/QtPlatform.h"
#endif
#include "presentation/GameWindow.h"

#ifndef KL_VERSION
#define KL_VERSION "0.0"
#endif

namespace {

// Writes the core's own notices into the headless transcript.
class TranscriptObserver : public kl::GameObserver {
public:
    explicit TranscriptObserver(kl::HeadlessPlatform& p) : p_(p) {}
    void scriptError(const std::string& location, const std::string& statement, const std::string& message) override {
        p_.record("error", kl::JsonObject().add("location", location).add("statement", statement).add("message", message));
    }
    void cardChanged(int card) override { p_.record("card", kl::JsonObject().add("card", card)); }

private:
    kl::HeadlessPlatform& p_;
};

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

// The application's open event: the menu bar first, then the loader.
void OpenGame(kl::Game& game, const std::string& gameArg) {
    kl::RuntimeMenu::Build(game);
    kl::App::Open(game, gameArg);
    if (game.window) game.window->SetUpMenus();
}

// --screenshot FILE: writes the image bytes; false (with a message) when it cannot.
bool WriteScreenshot(const std::string& path, const std::string& png) {
    std::ofstream out(path, std::ios::binary);
    if (!png.empty() && out.write(png.data(), std::streamsize(png.size()))) return true;
    std::cerr << "kestrelite: cannot write " << path << "\n";
    return false;
}

// The picture area as the headless window shows it (the whole surface
// before the game window exists).
std::string PictureAreaPng(kl::HeadlessPlatform& platform, const kl::Game& game) {
    kl::Picture& surface = platform.window().surface();
    kl::Rect area = game.window ? kl::Rect{5, 5, game.window->PictureWidth, game.window->PictureHeight}
                                : surface.bounds();
    area = kl::Intersect(area, surface.bounds());
    kl::Picture shot(area.width, area.height);
    shot.copyRect(surface, area, 0, 0);
    return kl::EncodePng(shot);
}

int runHeadless(const kl::CommandLine& cl) {
    std::vector<kl::ScriptedEvent> events;
    if (!ReadEvents(cl.eventsFile, events)) return 2;
    kl::HeadlessPlatform platform;
    std::ofstream file;
    if (cl.transcriptFile == "-") {
        platform.transcript().setStream(&std::cout);
    } else if (!cl.transcriptFile.empty()) {
        file.open(cl.transcriptFile, std::ios::binary);
        if (!file) {
            std::cerr << "kestrelite: cannot write " << cl.transcriptFile << "\n";
            return 2;
        }
        platform.transcript().setStream(&file);
    }
    kl::Game game(platform);
    TranscriptObserver observer(platform);
    game.observer = &observer;
    platform.post([&] { OpenGame(game, cl.game); });
    kl::HeadlessEventPlayer player(platform, std::move(events));
    platform.setEventSource([&] { return player.step(); });
    // When the events run out the game is quit as by the Quit menu.
    // The screenshot shows the game when the events have run out, or at its
    // end when it ends before.
    bool shotTaken = cl.screenshotFile.empty(), shotFailed = false;
    auto takeShot = [&] {
        if (shotTaken) return;
        shotTaken = true;
        shotFailed = !WriteScreenshot(cl.screenshotFile, PictureAreaPng(platform, game));
    };
    platform.setOnEventsExhausted([&] {
        takeShot();
        if (platform.menuBar().choose("FileQuit") != kl::MenuBar::Choice::NotHandled) platform.quit(game.exitStatus);
    });
    platform.run();
    for (const std::string& w : player.warnings()) std::cerr << "kestrelite: " << w << "\n";
    platform.record("quit", kl::JsonObject().add("status", game.exitStatus));
    if (cl.dumpState) platform.transcript().recordRaw(platform.ticks(), "state", kl::DumpState(game));
    takeShot();
    return shotFailed ? 2 : game.exitStatus;
}

#ifdef KL_WITH_QT
int runQt(int& argc, char** argv, const kl::CommandLine& cl) {
    std::vector<kl::ScriptedEvent> events;
    if (!ReadEvents(cl.eventsFile, events)) return 2;
    kl::QtPlatform platform(argc, argv);
    kl::Game game(platform);
    kl::QtEventPlayer player(platform, std::move(events));
    // The whole window, when the events have run out or at the end.
    bool shotTaken = cl.screenshotFile.empty(), shotFailed = false;
    auto takeShot = [&] {
        if (shotTaken) return;
        shotTaken = true;
        shotFailed = !platform.saveScreenshot(cl.screenshotFile);
        if (shotFailed) std::cerr << "kestrelite: cannot write " << cl.screenshotFile << "\n";
    };
    platform.post([&] {
        // Under automation the dialogs are answered from the start, also a
        // start-up failure's alert.
        if (!cl.eventsFile.empty() || !cl.screenshotFile.empty()) {
            player.start(200, [&] {
                takeShot();
                // When the events run out the game is quit as by the Quit menu.
                if (platform.menuBar().choose("FileQuit") != kl::MenuBar::Choice::NotHandled)
                    platform.quit(game.exitStatus);
            });
        }
        OpenGame(game, cl.game);
    });
    platform.run();
    takeShot();
    return shotFailed ? 2 : game.exitStatus;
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
