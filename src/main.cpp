// kestrelite: the player. Chooses the platform and starts the application.
#include <fstream>
#include <iostream>
#include <memory>

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/GameMethods.h"
#include "app/StateDump.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/qt/QtPlatform.h"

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

int runHeadless(const kl::CommandLine& cl) {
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
    platform.post([&] { kl::App::Open(game, cl.game); });
    platform.setOnEventsExhausted([&] {
        if (game.Running) {
            kl::GameMethods::CloseUpGame(game, true);
        } else {
            platform.quit(game.exitStatus);
        }
    });
    platform.run();
    platform.record("quit", kl::JsonObject().add("status", game.exitStatus));
    if (cl.dumpState) platform.transcript().recordRaw(platform.ticks(), "state", kl::DumpState(game));
    return game.exitStatus;
}

int runQt(int& argc, char** argv, const kl::CommandLine& cl) {
    kl::QtPlatform platform(argc, argv);
    kl::Game game(platform);
    platform.post([&] { kl::App::Open(game, cl.game); });
    platform.run();
    return game.exitStatus;
}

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
    return cl->headless ? runHeadless(*cl) : runQt(argc, argv, *cl);
}
