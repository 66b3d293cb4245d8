/*
 * Plays a parsed events file into a platform, one event for each step, by turning every event into
 * calls on the input injector or on a callback set by the owner. Stepping and the early delivery
 * of leading answers share one position, so an answer handed over early is not delivered again. An
 * event that cannot be carried out leaves a warning with its line number, and playing goes on with
 * the next.
 */
#include "automation/EventPlayer.h"

#include "base/Menus.h"
#include "platform/Platform.h"

namespace kl {

// The position moves on before deliver runs, so a step() reached from inside a delivery would take
// the following event, not the same one again.
bool EventPlayer::step() {
    if (next_ >= events_.size()) return false;
    deliver(events_[next_++]);
    return true;
}

// Stops at the first event that is no answer and leaves it for step(). With answer ok, answer
// text, click, answer quit, the first two are queued now and the quit waits its turn behind the
// click.
void EventPlayer::deliverLeadingAnswers() {
    while (next_ < events_.size()) {
        const ScriptedEvent::Kind k = events_[next_].kind;
        if (k != ScriptedEvent::AnswerOk && k != ScriptedEvent::AnswerCancel && k != ScriptedEvent::AnswerQuit &&
            k != ScriptedEvent::AnswerText && k != ScriptedEvent::AnswerFile)
            break;
        deliver(events_[next_++]);
    }
}

void EventPlayer::warn(const ScriptedEvent& e, const std::string& what) {
    warnings_.push_back("events line " + std::to_string(e.line) + ": " + what);
}

void EventPlayer::deliver(const ScriptedEvent& e) {
    switch (e.kind) {
        case ScriptedEvent::Click:
            input_.mouseDown(e.x, e.y);
            input_.mouseUp(e.x, e.y);
            break;
        case ScriptedEvent::Down: input_.mouseDown(e.x, e.y); break;
        case ScriptedEvent::Drag: input_.mouseDrag(e.x, e.y); break;
        case ScriptedEvent::Up: input_.mouseUp(e.x, e.y); break;
        case ScriptedEvent::Move: input_.mouseMove(e.x, e.y); break;
        case ScriptedEvent::Enter: input_.mouseEnter(); break;
        case ScriptedEvent::Exit: input_.mouseExit(); break;
        case ScriptedEvent::Key: input_.key(e.text); break;
        case ScriptedEvent::Type:
            for (const std::string& k : KeysOf(e.text)) {
                // Asked before each key, since an earlier key of the same text may have started
                // the quitting.
                if (input_.quitting()) break;
                input_.key(k);
            }
            break;
        case ScriptedEvent::Button: {
            // Events count buttons from 1, the window and the injector from 0: button 8 is index
            // 7. Visibility is tested here because clickButton expects a button that is shown and
            // enabled.
            PushButton& b = platform_.gameWindow().button(e.x - 1);
            if (!b.visible() || !b.enabled()) warn(e, "button " + std::to_string(e.x) + " is not there to click");
            else input_.clickButton(e.x - 1);
            break;
        }
        case ScriptedEvent::Menu: {
            MenuItem* item = platform_.menuBar().find(e.text);
            if (!item) warn(e, "no menu item " + e.text);
            else if (!input_.chooseMenu(*item)) warn(e, "menu item " + e.text + " cannot be chosen now");
            break;
        }
        case ScriptedEvent::AnswerOk: input_.queueAnswer({DialogAnswer::Ok, ""}); break;
        case ScriptedEvent::AnswerCancel: input_.queueAnswer({DialogAnswer::Cancel, ""}); break;
        case ScriptedEvent::AnswerQuit: input_.queueAnswer({DialogAnswer::Quit, ""}); break;
        case ScriptedEvent::AnswerText: input_.queueAnswer({DialogAnswer::Text, e.text}); break;
        case ScriptedEvent::AnswerFile: input_.queueAnswer({DialogAnswer::File, e.text}); break;
        case ScriptedEvent::Wait: input_.waitTicks(e.ticks); break;
        case ScriptedEvent::WindowMove: input_.moveWindow(e.x, e.y); break;
        case ScriptedEvent::Close: input_.closeWindow(); break;
        case ScriptedEvent::SaveState:
        case ScriptedEvent::LoadState: {
            // Both kinds share the same path: a callback that was not set gives a warning text
            // just as a failed one does, and an empty text means success.
            auto& f = e.kind == ScriptedEvent::SaveState ? saveState_ : loadState_;
            std::string failed = f ? f(e.text) : std::string("save states are not available here");
            if (!failed.empty()) warn(e, failed);
            break;
        }
        case ScriptedEvent::Screenshot: {
            std::string failed = writeScreenshot_ ? writeScreenshot_(e.text) : std::string("no picture to take here");
            if (!failed.empty()) warn(e, failed);
            break;
        }
        case ScriptedEvent::State:
            // Without a writer the event does nothing and leaves no warning, unlike save states
            // and screenshots.
            if (writeState_) writeState_();
            break;
    }
}

}  // namespace kl
