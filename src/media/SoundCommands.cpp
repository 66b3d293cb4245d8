// PLAYSOUND, LOOPSOUND and STOPSOUND, and the function SOUNDPLAYING. The
// argument is a string expression: the sound's name. A name that matches no
// sound is an error only for PLAYSOUND; the others then act on the sound last
// played (LOOPSOUND) or on every sound.
#include "media/Movie.h"
#include "media/Sound.h"
#include "presentation/GameWindow.h"
#include "presentation/WindowBuiltins.h"

namespace kl {

namespace {
// The name from character 11 on; false when evaluating it ended the game.
bool SoundName(GameWindow& w, const ScriptRun& run, std::string& name) {
    name = w.ProcessString(run.Args());
    return w.game.Running;
}
}  // namespace

Flow Cmd_PLAYSOUND(GameWindow& w, ScriptRun& run, const std::string& line) {
    std::string name;
    if (SoundName(w, run, name)) w.PlaySound(name, false);
    return Flow::Next;
}

Flow Cmd_LOOPSOUND(GameWindow& w, ScriptRun& run, const std::string& line) {
    std::string name;
    if (SoundName(w, run, name)) w.LoopSound(w.sounds.GetSound(name));
    return Flow::Next;
}

Flow Cmd_STOPSOUND(GameWindow& w, ScriptRun& run, const std::string& line) {
    std::string name;
    if (SoundName(w, run, name)) w.StopSound(w.sounds.GetSound(name));
    return Flow::Next;
}

double fnSOUNDPLAYING(GameWindow& w, const Call& c) {
    std::string name = w.ProcessString(c.argText);
    if (!w.game.Running) return 0;
    return w.IsSoundPlaying(w.sounds.GetSound(name)) ? 1 : 0;
}

namespace {
const KeywordRow kSoundCommands[] = {
    {"PLAYSOUND", Match::Whole, OnWindow<Cmd_PLAYSOUND>},
    {"LOOPSOUND", Match::Whole, OnWindow<Cmd_LOOPSOUND>},
    {"STOPSOUND", Match::Whole, OnWindow<Cmd_STOPSOUND>},
};
const NumberRow kSoundFunctions[] = {
    {"SOUNDPLAYING", Match::Prefix, OnWindowNumber<fnSOUNDPLAYING>},
};
}  // namespace

void AddMediaBuiltins(script::Engine& e) {
    e.AddBuiltins(kSoundCommands, kSoundFunctions);
    AddMovieBuiltins(e);
}

}  // namespace kl
