// What both players (headless and windowed) set up the same way from the
// command line: the events, the transcript's file, the line trace, and the
// application's open event.
#pragma once

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "automation/EventPlayer.h"
#include "automation/EventScript.h"
#include "automation/LineTrace.h"
#include "automation/ScriptStops.h"
#include "automation/Transcript.h"
#include "presentation/Game.h"

namespace kl {

// The events of --events FILE ("-" for standard input), parsed once; false
// (with a message on standard error) when they cannot be read or parsed.
bool ReadEvents(const std::string& file, std::vector<ScriptedEvent>& out);

// --transcript FILE ("-" for standard output): where the transcript's lines go.
bool OpenTranscript(const std::string& name, Transcript& transcript, std::ofstream& file);

// --trace FILE ("-" for standard error): the line trace the game's engine is given.
class TraceFile {
public:
    // --trace and its location filters.
    bool open(const CommandLine& cl, Game& game, const Platform& clock);

private:
    std::ofstream file_;
    std::unique_ptr<LineTrace> trace_;
};

// --break and --debug: the stops of the game's scripts, put in front of the
// line trace (open the trace first). Until the debugger window takes the
// stops (setHandler), each writes a "break" record and the run goes on.
class ScriptBreaks {
public:
    // Nothing is put in place without --break or --debug.
    void open(const CommandLine& cl, Game& game, std::function<void(const std::string&, const Json&)> record);
    ScriptStops* stops() { return stops_.get(); }

private:
    std::unique_ptr<ScriptStops> stops_;
};

// Save states from the events file (`savestate FILE`, `loadstate FILE`) and
// --load-state FILE (a load before the first event): each is a transcript
// record, {"type":"savestate","action":"save"|"load","file":...} with the
// load's "notice", or "refused" and the reason.
void ConnectSaveStates(EventPlayer& player, Game& game, std::function<void(const std::string&, const Json&)> record);
void AddLoadState(std::vector<ScriptedEvent>& events, const CommandLine& cl);

// The application's open event: the menu bar first, then the loader. A
// .zip or .tar GAME is unpacked first (backends/std/GameArchive.h).
void OpenGame(Game& game, const std::string& gameArg);

}  // namespace kl
