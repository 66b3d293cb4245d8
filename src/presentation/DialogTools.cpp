/*
 * Fills in a request for each modal dialog and hands it to the platform's dialog service. The
 * alerts funnel into one helper: each short form calls its verbose form with an empty explanation,
 * and the fatal pair ends in the caution pair. The button dialog and the text prompt build their
 * own requests and pass the user's answer back. Nothing is kept between calls.
 */
#include "presentation/DialogTools.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <typeinfo>

#include "platform/Platform.h"
#include "presentation/Game.h"
#include "script/Faults.h"

namespace kl::DialogTools {

namespace {
void simpleAlert(Game& g, AlertIcon icon, const std::string& message, const std::string& explanation,
                 bool beep) {
    if (beep) g.platform.beep();
    MessageBoxRequest req;
    req.icon = icon;
    // The explanation stands below the message after one empty line.
    req.message = explanation.empty() ? message : message + "\n\n" + explanation;
    // The returned caption is dropped, since an alert offers no choice to act on.
    g.platform.dialogs().messageBox(req);
}
}  // namespace

void Note(Game& g, const std::string& message, bool beep) { NoteVerbose(g, message, "", beep); }
void NoteVerbose(Game& g, const std::string& m, const std::string& e, bool beep) {
    simpleAlert(g, AlertIcon::Note, m, e, beep);
}
void Caution(Game& g, const std::string& message, bool beep) { CautionVerbose(g, message, "", beep); }
void CautionVerbose(Game& g, const std::string& m, const std::string& e, bool beep) {
    simpleAlert(g, AlertIcon::Caution, m, e, beep);
}
void Fatal(Game& g, const std::string& message, bool beep) { FatalVerbose(g, message, "", beep); }
// Shows the caution icon and ends nothing itself: a caller that must stop the game does so after
// this returns.
void FatalVerbose(Game& g, const std::string& m, const std::string& e, bool beep) { CautionVerbose(g, m, e, beep); }


// Takes an exception_ptr so that a catch (...) handler can pass std::current_exception() without
// knowing the type.
void ExceptionDialog(Game& g, const std::exception_ptr& fault, const std::string& where) {
    FatalVerbose(g, "Sorry, an unexpected \"" + ErrorToString(fault) + "\" has occurred in " + where + ".",
                 "Please contact Quorbix support.");
}

// Kind 0 gives the note icon and 3 the question icon; any other value, such as 1 or -1, gives
// caution.
std::string QuickMessageDialog(Game& g, int kind, const std::string& message, const std::string& explanation,
                               const std::string& action, const std::string& cancel,
                               const std::string& alternate, bool beep) {
    MessageBoxRequest req;
    // Kind 2 shows the caution icon; otherwise the icon numbered kind.
    req.icon = kind == 0 ? AlertIcon::Note : kind == 3 ? AlertIcon::Question : AlertIcon::Caution;
    req.message = message;
    req.explanation = explanation;
    req.action = action;
    req.cancel = cancel;
    req.alternate = alternate;
    if (beep) g.platform.beep();
    return g.platform.dialogs().messageBox(req);
}

bool Prompt(Game& g, const std::string& message, const std::string& defaultText, const std::string& title,
            int maxLength, std::string& result, bool numbersOnly, Window& parent) {
    PromptRequest req;
    req.title = title;
    req.message = message;
    req.defaultText = defaultText;
    // A negative length becomes 0, which means no limit: -5 gives 0, 20 stays 20.
    req.limit = std::max(maxLength, 0);
    req.numbersOnly = numbersOnly;
    req.parent = &parent;
    std::optional<std::string> answer = g.platform.dialogs().prompt(req);
    // Only a missing answer counts as cancel; an empty typed text still returns true.
    if (!answer) return false;
    result = *answer;
    return true;
}

bool Prompt(Game& g, const std::string& message, const std::string& defaultText, int maxLength,
            std::string& result, bool numbersOnly, Window& parent) {
    // Cleared first because the call below leaves result alone on cancel; defaultText must
    // therefore be a different string from result.
    result.clear();
    return Prompt(g, message, defaultText, "Question", maxLength, result, numbersOnly, parent);
}

}  // namespace kl::DialogTools
