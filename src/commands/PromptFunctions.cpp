// PROMPT$ and PROMPT: the text-input prompt as a string and a numeric
// function, with the variable PROMPTCANCELLED telling a cancel from an answer.
#include "presentation/DialogTools.h"
#include "presentation/GameWindow.h"
#include "presentation/WindowBuiltins.h"
#include "script/Numbers.h"

namespace kl {

namespace {

constexpr const char* kTooMany = "Too many values passed.";

// Shows the prompt over the game window; false after a cancel.
bool Ask(GameWindow& w, const std::string& message, int maxLength, bool numbersOnly, std::string& answer) {
    bool answered = DialogTools::Prompt(w.game, message, "", maxLength, answer, numbersOnly, w.win);
    w.engine.SetVariable("PROMPTCANCELLED", answered ? 0 : 1);
    return answered;
}

}  // namespace

std::string fnPROMPT_S(GameWindow& w, const Call& c) {
    if (c.Count() != 1 && c.Count() != 2) {
        w.engine.Error(w.engine.ScriptLine, kTooMany);
        return "";
    }
    std::string message = w.ProcessString(c.Arg(1));
    int maxLength = c.Count() == 2 ? TruncToInt(w.Math(c.Arg(2))) : 0;
    // A failed evaluation has ended the game: no dialog after its error alert.
    if (!w.game.Running) return "";
    std::string answer;
    return Ask(w, message, maxLength, false, answer) ? answer : "";
}

double fnPROMPT(GameWindow& w, const Call& c) {
    std::string message = w.ProcessString(c.Arg(1));
    if (!w.game.Running) return 0;
    int maxLength = 0;
    if (c.Count() == 2) {
        maxLength = TruncToInt(w.Math(c.Arg(2)));
        if (!w.game.Running) return 0;
    } else if (c.Count() != 1) {
        w.engine.Error(w.engine.ScriptLine, kTooMany);
        return 0;
    }
    std::string answer;
    return Ask(w, message, maxLength, true, answer) ? Val(answer) : 0;
}

namespace {
const NumberRow kNumberRows[] = {
    // PROMPTCANCELLED is a variable, never a call of PROMPT.
    {"PROMPT", Match::Prefix, OnWindowNumber<fnPROMPT>, "PROMPTC"},
};
const TextRow kTextRows[] = {
    {"PROMPT$", Match::Prefix, OnWindowText<fnPROMPT_S>},
};
}  // namespace

std::span<const NumberRow> PromptNumberRows() { return kNumberRows; }
std::span<const TextRow> PromptTextRows() { return kTextRows; }

}  // namespace kl
