#include "player/WindowRun.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>


#include "app/App.h"
#include "presentation/GameWindow.h"
#include "automation/EventPlayer.h"
#include "automation/Screenshot.h"
#include "presentation/GameWindow.h"
#include "automation/StateDump.h"
#include "automation/TranscriptObserver.h"
#include "base/Menus.h"
#include "backends/qt/LibraryRun.h"
#include "backends/qt/QtDebugger.h"
#include "backends/qt/QtDialogs.h"
#include "backends/qt/QtSourceWatch.h"
#include "formats/gamesource/GameSource.h"
#include "backends/qt/QtInput.h"
#include "backends/qt/QtPlatform.h"
#include "backends/qt/QtScale.h"
#include "backends/qt/QtStartupGuard.h"
#include "backends/qt/QtWindow.h"
#include "backends/qt/QtScaleControl.h"
#include "backends/qt/QtFullScreen.h"
#include "backends/qt/QtKeyboardFocus.h"
#include "backends/qt/QtSaveStateKeys.h"
#include "backends/qt/QtScreenshotKey.h"
#include "backends/qt/QtVolume.h"
#include "backends/qt/QtReadAloud.h"
#include "backends/qt/PlayerSettings.h"
#include "backends/qt/SingleInstance.h"
#include "backends/qt/LibrarySlots.h"
#include "backends/qt/LibraryStore.h"
#include "player/PlayerSetup.h"
#include "formats/text/Visible.h"

namespace kl {

namespace {

// Started from the desktop with no game given and none beside the player, the
// player shows its game library; closed, the player ends quietly.
// state: the save state the library's Continue plays from.
std::optional<std::string> GameToOpen(QtPlatform& platform, const std::string& gameArg, std::string& state) {
    if (!gameArg.empty() || !App::FindDataFile(platform.files(), "").empty()) return gameArg;
    return ChooseFromLibrary(platform, &state);
}

// The transcript's observer, which also tells the window's keyboard handling
// of each card shown.
class WindowObserver : public TranscriptObserver {
public:
    using TranscriptObserver::TranscriptObserver;
    std::function<void(int)> onCard;
    void cardChanged(int card) override {
        TranscriptObserver::cardChanged(card);
        if (onCard) onCard(card);
    }
};

}  // namespace

int RunWindow(int& argc, char** argv, const CommandLine& cl) {
    std::vector<ScriptedEvent> events;
    if (!ReadEvents(cl.eventsFile, events)) return 2;
    QuietQtMessages(cl.verbose);
    const int startScale = ApplyWindowScale(argc, argv, cl.scale);
    QtPlatform platform(argc, argv);
    QtScaleControl scale(platform, cl.scale, startScale);
    scale.start();
    // The benchmarks time the start to the first painted frame: the process
    // ends once it is on the screen, as bench/window's minimal Qt program does.
    if (std::getenv("KL_BENCH_FIRST_FRAME"))
        platform.exitAfterFirstPaint();
    // The same records as headless (the core's, and the platform's alerts,
    // dialogs, sounds ...), in real ticks.
    Transcript transcript;
    std::ofstream file;
    if (!OpenTranscript(cl.transcriptFile, transcript, file)) return 2;
    if (!cl.transcriptFile.empty() || cl.dumpState) platform.setTranscript(&transcript);
    TraceFile trace;
    Game game(platform);
    game.allowAnyFile = cl.allowAnyFile;
    game.allowLaunch = cl.allowLaunch;
    game.allowNetwork = cl.allowNetwork;
    game.showAreas = cl.showAreas;
    if (!trace.open(cl, game, platform)) return 2;
    ScriptBreaks breaks;
    breaks.open(cl, game, [&](const std::string& type, const Json& r) { transcript.record(platform.ticks(), type, r); });
    // --debug: the debugger window takes the stops, from the opening on.
    std::unique_ptr<QtDebugger> debugger;
    if (cl.debug) debugger = std::make_unique<QtDebugger>(platform, game, *breaks.stops());
    // --watch: the source folder played again as it changes.
    std::unique_ptr<QtSourceWatch> watch;
    if (cl.watch) {
        if (!source::IsGameSource(cl.game)) {
            WriteNote("--watch plays a game source folder (one that holds game.json): " + cl.game);
            return 2;
        }
        watch = std::make_unique<QtSourceWatch>(platform, game, cl.game);
    }
    WindowObserver observer(transcript, platform);
    game.observer = &observer;
    QtInput input(platform);
    AddLoadState(events, cl);
    EventPlayer player(platform, input, std::move(events));
    ConnectSaveStates(player, game,
                      [&](const std::string& type, const Json& r) { transcript.record(platform.ticks(), type, r); });
    QtEventPump pump(platform, player, input);
    player.setStateWriter([&] { transcript.record(platform.ticks(), "state", DumpState(game)); });
    player.setScreenshotWriter([&](const std::string& file) {
        if (game.window) game.window->ShowSettledMovie();
        return WritePng(file, platform.grabWindow()) ? std::string() : "cannot write " + file;
    });
    // The whole window, when the events have run out or at the end.
    Screenshot shot(cl.screenshotFile, [&] {
        if (game.window) game.window->ShowSettledMovie();
        return platform.grabWindow();
    });
    std::string played;
    std::optional<SingleInstance> instance;
    auto gameTakesKeys = [&game] {
        auto card = game.window ? game.window->CurrentCard() : nullptr;
        return (card && !card->Scripts[kCardKeyDown].empty()) || !game.GlobalScript(kGlobalKeyDown).empty();
    };
    QtFullScreen fullScreen(platform, scale, gameTakesKeys);
    QtKeyboardFocus keyboard(platform, gameTakesKeys);
    QtScreenshotKey screenshotKey(platform);
    QtSaveStateKeys saveKeys(platform, game);
    // The library shows a game's slots: it is told where they are.
    saveKeys.onSaved = [&] { RememberSlotFolder(GameKey(played), saveKeys.folder()); };
    QtMuteKey muteKey(platform);
    QtReadAloud readAloud(platform);
    QtSettingsKey settingsKey(platform, readAloud);
    observer.onCard = [&keyboard](int card) { keyboard.cardShown(card); };
    platform.post([&] {
        // Under automation the dialogs are answered from the start, also a
        // start-up failure's alert.
        const bool automated = !cl.eventsFile.empty() || !cl.screenshotFile.empty();
        if (automated) {
            platform.qtDialogs().setAutomated(true);
            player.deliverLeadingAnswers();
        }
        // Played by hand, --load-state puts the state back once the start-up has run.
        std::string state = automated ? std::string() : cl.loadState;
        const std::optional<std::string> chosen = GameToOpen(platform, cl.game, state);
        if (!chosen) {
            platform.quit(0);
            return;
        }
        played = *chosen;
        if (!automated && !played.empty() &&
            instance.emplace(GameKey(played)).alreadyPlaying([&platform] {
                platform.record("raise");
                platform.raiseWindow();
            })) {
            std::fprintf(stderr, "kestrelite: %s is playing already; its window was raised\n", played.c_str());
            platform.quit(0);
            return;
        }
        scale.forGame(GameKey(played), game, !automated);
        // The player's answers to the game's questions (may other computers
        // connect?) hold for its later runs too; under automation the events
        // file answers them each run.
        if (!automated && !played.empty()) {
            game.memory.recall = RecallForGame(played);
            game.memory.keep = KeepForGame(played);
        }
        OpenGame(game, played);
        scale.restorePlace();
        if (game.window) {
            if (debugger) debugger->start();
            if (watch) watch->start();
            OpenDroppedGames(platform);
            fullScreen.install();
            keyboard.install();
            screenshotKey.install();
            saveKeys.install();
            if (!state.empty()) saveKeys.loadFile(QString::fromStdString(state));
            muteKey.install();
            if (ReadAloudWanted()) readAloud.install();
            settingsKey.install();
            if (game.window->card > 0) keyboard.cardShown(game.window->card);
        }
        // The first event waits from the end of the opening, so that the
        // start-up timer's run comes first however long the opening took.
        if (automated) {
            pump.start(200, [&] {
                shot.take();
                // When the events run out the game is quit as by the Quit menu.
                if (platform.menuBar().choose("FileQuit") != MenuBar::Choice::NotHandled)
                    platform.quit(game.exitStatus);
            });
        }
    });
    platform.run();
    RememberPlayedGame(platform, played, game);
    scale.save();
    for (const std::string& w : player.warnings()) WriteNote(w);
    transcript.record(platform.ticks(), "quit", {{"status", game.exitStatus}});
    if (cl.dumpState) RecordState(transcript, platform.ticks(), game);
    shot.take();
    return shot.failed() ? 2 : game.exitStatus;
}

}  // namespace kl
