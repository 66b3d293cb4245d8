/*
 * Prepares a run from the command line: events and transcript are opened first, then the tracers
 * are hung on the game, and the game itself is opened last. The openers return false after writing
 * a note, and the caller is expected to stop there. Streams and tracers are handed on as plain
 * pointers, so the objects that own them must outlive their use.
 */
#include "player/PlayerSetup.h"

#include <iostream>
#include <iterator>

#include "app/App.h"
#include "automation/SaveState.h"
#include "events/RuntimeMenu.h"
#include "backends/std/GameArchive.h"
#include "presentation/GameEnd.h"
#include "presentation/GameWindow.h"
#include "formats/text/Visible.h"

namespace kl {

// No file name counts as success and leaves out untouched; out is replaced only once the whole
// text has parsed.
bool ReadEvents(const std::string& file, std::vector<ScriptedEvent>& out) {
    if (file.empty()) return true;
    std::string text;
    if (file == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            WriteNote("cannot read " + file);
            return false;
        }
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string error;
    auto events = ParseEventScript(text, error);
    if (!events) {
        WriteNote(error);
        return false;
    }
    out = std::move(*events);
    return true;
}

bool OpenTranscript(const std::string& name, Transcript& transcript, std::ofstream& file) {
    transcript.keepRecords(false);  // written as they come, never read back
    if (name == "-") {
        transcript.setStream(&std::cout);
    } else if (!name.empty()) {
        // The transcript is given only a pointer to this stream, so the caller's file must stay
        // alive while records are written.
        file.open(name, std::ios::binary);
        if (!file) {
            WriteNote("cannot write " + name);
            return false;
        }
        transcript.setStream(&file);
    }
    return true;
}

namespace {
// "a|b" as its patterns; nothing for the empty text.
std::vector<std::string> Patterns(const std::string& text) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    size_t from = 0;
    // For "a|b" the bar is at 1, so "a" is pushed and from becomes 2; the tail "b" is added after
    // the loop. Empty pieces are kept: "a|" gives "a" and "".
    for (size_t bar; (bar = text.find('|', from)) != std::string::npos; from = bar + 1)
        out.push_back(text.substr(from, bar - from));
    out.push_back(text.substr(from));
    return out;
}
}  // namespace

bool TraceFile::open(const CommandLine& cl, Game& game, const Platform& clock) {
    const std::string& name = cl.traceFile;
    if (name.empty()) return true;
    std::ostream* out = &std::cerr;
    if (name != "-") {
        file_.open(name, std::ios::binary);
        if (!file_) {
            WriteNote("cannot write " + name);
            return false;
        }
        out = &file_;
    }
    trace_ = std::make_unique<LineTrace>(*out, clock);
    trace_->skip(Patterns(cl.traceSkip));
    trace_->only(Patterns(cl.traceOnly));
    // This replaces whatever tracer the game had, so opening the trace after ScriptBreaks would
    // drop the stops. The game borrows the pointer; trace_ keeps ownership.
    game.tracer = trace_.get();
    return true;
}

void ScriptBreaks::open(const CommandLine& cl, Game& game, std::function<void(const std::string&, const Json&)> record) {
    if (cl.breaks.empty() && !cl.debug) return;
    // The tracer already in place, if there is one, is handed to the stops before they take its
    // place in the game. With --debug alone the stops exist without a breakpoint, which lets the
    // debugger use stops().
    stops_ = std::make_unique<ScriptStops>(game.tracer);
    for (const Breakpoint& b : cl.breaks) stops_->add(b);
    stops_->setHandler([&game, record = std::move(record)](const StopPlace& at) {
        record("break", BreakRecord(game, at));
        return ScriptStops::Go::Continue;
    });
    game.tracer = stops_.get();
}

void OpenGame(Game& game, const std::string& gameArg) {
    RuntimeMenu::Build(game);
    std::string error;
    const std::string path = ResolveGameArgument(gameArg, error);
    if (!error.empty()) {
        std::cerr << "kestrelite: " << error << "\n";
        FatalQuit(game, "Can't open the game archive.", "The archive " + error.substr(error.find(": ") + 2) + ".");
        // App::Open is not reached when the archive could not be resolved.
        return;
    }
    App::Open(game, path);
    if (game.window) game.window->SetUpMenus();
}

// Both callbacks return an empty string for success and the reason otherwise. They hold game by
// reference, so it must outlive the player's use of them, while each keeps its own copy of record.
void ConnectSaveStates(EventPlayer& player, Game& game, std::function<void(const std::string&, const Json&)> record) {
    auto save = [&game, record](const std::string& file) -> std::string {
        // Without a running game the reason is returned before any savestate record is written.
        if (!game.window || !game.Running) return "no game is running to save";
        std::string failed = SaveStateFile(game, file);
        Json r = {{"action", "save"}, {"file", file}};
        if (!failed.empty()) r["refused"] = failed;
        record("savestate", r);
        return failed;
    };
    auto load = [&game, record](const std::string& file) -> std::string {
        if (!game.window || !game.Running) return "no game is running to load into";
        std::string notice;
        std::string failed = LoadStateFile(game, file, notice);
        Json r = {{"action", "load"}, {"file", file}};
        // A notice is recorded only for a load that succeeded; a refusal takes precedence.
        if (!failed.empty()) r["refused"] = failed;
        else if (!notice.empty()) r["notice"] = notice;
        record("savestate", r);
        return failed;
    };
    player.setSaveStates(save, load);
}

void AddLoadState(std::vector<ScriptedEvent>& events, const CommandLine& cl) {
    if (!cl.loadState.empty()) {
        // Before every event but the answers for the start.
        size_t at = 0;
        // Skips the leading answers by a range test, so the answer kinds must stay contiguous in
        // the enum from AnswerOk to AnswerFile. With two answers and then another event, at stops
        // at 2 and the load goes between them; with no events it becomes the only one.
        while (at < events.size() && events[at].kind >= ScriptedEvent::AnswerOk &&
               events[at].kind <= ScriptedEvent::AnswerFile)
            ++at;
        ScriptedEvent e;
        e.kind = ScriptedEvent::LoadState;
        e.text = cl.loadState;
        events.insert(events.begin() + std::ptrdiff_t(at), e);
    }
}

}  // namespace kl
