// PLAYSOUND, LOOPSOUND and STOPSOUND, and the function SOUNDPLAYING. The
// argument is a string expression: the sound's name. A name that matches no
// sound is an error only for PLAYSOUND; the others then act on the sound last
// played (LOOPSOUND) or on every sound.
#include "media/Sound.h"
#include "presentation/GameWindow.h"
#include "script/Commands.h"

namespace kl {

namespace {
// The name from character 11 on; false when evaluating it ended the game.
bool SoundName(GameWindow& w, const std::string& line, std::string& name) {
    name = w.ProcessString(ArgumentText(line, 9));
    return w.game.Running;
}
}  // namespace

Flow Cmd_PLAYSOUND(GameWindow& w, ScriptRun&, const std::string& line) {
    std::string name;
    if (SoundName(w, line, name)) w.PlaySound(name, false);
    return Flow::Next;
}

Flow Cmd_LOOPSOUND(GameWindow& w, ScriptRun&, const std::string& line) {
    std::string name;
    if (SoundName(w, line, name)) w.LoopSound(w.GetSound(name));
    return Flow::Next;
}

Flow Cmd_STOPSOUND(GameWindow& w, ScriptRun&, const std::string& line) {
    std::string name;
    if (SoundName(w, line, name)) w.StopSound(w.GetSound(name));
    return Flow::Next;
}

double GameWindow::SoundPlayingFunction(const std::string&, const std::string& inner) {
    std::string name = ProcessString(inner);
    if (!game.Running) return 0;
    return IsSoundPlaying(GetSound(name)) ? 1 : 0;
}

}  // namespace kl
