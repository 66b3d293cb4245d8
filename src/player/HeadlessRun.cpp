#include "player/HeadlessRun.h"


#include "automation/EventPlayer.h"
#include "automation/Screenshot.h"
#include "base/Paths.h"
#include "presentation/GameWindow.h"
#include "automation/StateDump.h"
#include "automation/TranscriptObserver.h"
#include "base/Menus.h"
#include "backends/headless/HeadlessInput.h"
#include "backends/headless/HeadlessPlatform.h"
#include "player/PlayerSetup.h"
#include "backends/std/Landlock.h"
#include "files/FileSlots.h"
#include "formats/text/Visible.h"

namespace kl {

namespace {
// The kernel's limit: the game's places, the player's own, the outputs of
// the command line and the folders of the files the events file answers with.
void RestrictFiles(const CommandLine& cl, Game& game, const std::vector<std::string>& answered) {
    if (cl.allowAnyFile) {
        if (cl.verbose) WriteNote("Landlock: not used, --allow-any-file lets the game reach every file");
        return;
    }
    FileSystem& files = game.platform.files();
    FileAccess::Places game_places = game.window->Files.access.AllPlaces();
    LandlockPlaces places = PlayerPlaces(files.executablePath());
    places.readOnly.insert(places.readOnly.end(), game_places.readOnly.begin(), game_places.readOnly.end());
    places.readWrite.insert(places.readWrite.end(), game_places.readWrite.begin(), game_places.readWrite.end());
    const std::string home = files.homeFolder();
    if (!home.empty()) {
        for (const char* f : {".fonts", ".local/share/fonts", ".config/fontconfig"})
            places.readOnly.push_back(ChildPath(home, f));
        places.readWrite.push_back(ChildPath(home, ".cache/fontconfig"));
    }
    auto folderOf = [&](const std::string& path) {
        std::string c = files.canonicalPath(path);
        return c.empty() ? std::string() : ParentFolder(c);
    };
    if (!cl.screenshotFile.empty()) places.readWrite.push_back(folderOf(cl.screenshotFile));
    for (const std::string& a : answered) places.readWrite.push_back(folderOf(a));
    const LandlockResult r = RestrictToPlaces(places);
    if (cl.verbose) WriteNote(r.message);
}
}  // namespace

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
    game.showAreas = cl.showAreas;
    if (!trace.open(cl, game, platform)) return 2;
    ScriptBreaks breaks;
    breaks.open(cl, game, [&](const std::string& type, const Json& r) { platform.record(type, r); });
    TranscriptObserver observer(platform.transcript(), platform);
    game.observer = &observer;
    // Once the game has started, the kernel holds the player to the game's
    // places too (where it can): the events file names files a dialog may
    // give, and the save states it writes and reads.
    AddLoadState(events, cl);
    std::vector<std::string> answered;
    for (const ScriptedEvent& e : events)
        if ((e.kind == ScriptedEvent::AnswerFile || e.kind == ScriptedEvent::SaveState ||
             e.kind == ScriptedEvent::LoadState || e.kind == ScriptedEvent::Screenshot) &&
            !e.text.empty())
            answered.push_back(e.text);
    platform.post([&] {
        OpenGame(game, cl.game);
        if (game.Running && game.window) RestrictFiles(cl, game, answered);
    });
    HeadlessInput input(platform);
    EventPlayer player(platform, input, std::move(events));
    ConnectSaveStates(player, game, [&](const std::string& type, const Json& r) { platform.record(type, r); });
    // As in the window: the answers at the head of the events are queued
    // before the game opens, for the dialogs of its start (a prompt in the
    // opening script, a start-up alert).
    player.deliverLeadingAnswers();
    platform.setEventSource([&] { return player.step(); });
    player.setStateWriter([&] {
        if (game.window) game.window->ServiceMovie();
        platform.record("state", DumpState(game));
    });
    player.setScreenshotWriter([&](const std::string& file) {
        if (game.window) game.window->ServiceMovie();
        return WritePng(file, PictureArea(platform.window(), game)) ? std::string() : "cannot write " + file;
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
