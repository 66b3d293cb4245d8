#include "player/HeadlessRun.h"


#include "automation/EventPlayer.h"
#include "automation/Screenshot.h"
#include "presentation/GameWindow.h"
#include "automation/StateDump.h"
#include "automation/TranscriptObserver.h"
#include "base/Menus.h"
#include "backends/headless/HeadlessInput.h"
#include "backends/headless/HeadlessPlatform.h"
#include "player/PlayerSetup.h"
#include "formats/text/Visible.h"

namespace kl {

int RunHeadless(const CommandLine& cl) {
    std::vector<ScriptedEvent> events;
    if (!ReadEvents(cl.eventsFile, events)) return 2;
    HeadlessPlatform platform;
    std::ofstream file;
    if (!OpenTranscript(cl.transcriptFile, platform.transcript(), file)) return 2;
    TraceFile trace;
    Game game(platform);
    game.allowAnyFile = cl.allowAnyFile;
    game.allowLaunch = cl.allowLaunch;
    game.allowNetwork = cl.allowNetwork;
    if (!trace.open(cl, game, platform)) return 2;
    TranscriptObserver observer(platform.transcript(), platform);
    game.observer = &observer;
    platform.post([&] { OpenGame(game, cl.game); });
    HeadlessInput input(platform);
    EventPlayer player(platform, input, std::move(events));
    // As in the window: the answers at the head of the events are queued
    // before the game opens, for the dialogs of its start (a prompt in the
    // opening script, a start-up alert).
    player.deliverLeadingAnswers();
    platform.setEventSource([&] { return player.step(); });
    player.setStateWriter([&] {
        if (game.window) game.window->ServiceMovie();
        platform.record("state", DumpState(game));
    });
    // When the events run out the game is quit as by the Quit menu.
    // The screenshot shows the game when the events have run out, or at its
    // end when it ends before.
    // A movie shows its frame of this virtual moment.
    Screenshot shot(cl.screenshotFile, [&] {
        if (game.window) game.window->ServiceMovie();
        return PictureArea(platform.window(), game);
    });
    platform.setOnEventsExhausted([&] {
        shot.take();
        if (platform.menuBar().choose("FileQuit") != MenuBar::Choice::NotHandled) platform.quit(game.exitStatus);
    });
    platform.run();
    for (const std::string& w : player.warnings()) WriteNote(w);
    platform.record("quit", {{"status", game.exitStatus}});
    if (cl.dumpState) RecordState(platform.transcript(), platform.ticks(), game);
    shot.take();
    return shot.failed() ? 2 : game.exitStatus;
}

}  // namespace kl
