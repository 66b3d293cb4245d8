#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include <QString>

#include "automation/Transcript.h"
#include "platform/Platform.h"

class QDialog;
class QWidget;

namespace kl {

// Real modal message boxes. Under automation (an events file), queued
// answers press their buttons for real once the box is up; a box with no
// queued answer has its default button pressed.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(int& nested) : nested_(nested) {}
    std::string messageBox(const MessageBoxRequest& req) override;
    // A QFileDialog, modal over the game window. Under automation a queued
    // path is typed into it and accepted, "cancel" or "quit" rejects it, and
    // with no answer its default button is pressed (Save with the proposed
    // name; an open dialog with nothing chosen is cancelled).
    std::string fileDialog(const FileDialogRequest& req) override;
    // Runs a dialog of the player's own (the slot chooser) modal over the
    // game: the game's timers, sockets and queued events wait meanwhile.
    int runModal(QDialog& dialog);
    // The window the dialogs are modal over.
    void setParentWindow(std::function<QWidget*()> parent) { parent_ = std::move(parent); }
    // Under automation a queued text is pasted into the field and OK
    // pressed; "cancel" or "quit" press Cancel; "ok" or none press OK.
    std::optional<std::string> prompt(const PromptRequest& req) override;
    // Called with each prompt once it is up (tests answer it through keys).
    void setOnPromptShown(std::function<void(class QtPrompter&)> fn) { onPromptShown_ = std::move(fn); }
    void setAutomated(bool on) { automated_ = on; }
    bool automated() const { return automated_; }
    // "ok", "cancel", "quit", or a button's caption.
    void queueAnswer(const std::string& a) { answers_.push_back(a); }
    // The next queued answer, for the player's own windows (the library).
    std::optional<std::string> takeAnswer() {
        if (answers_.empty()) return std::nullopt;
        std::string a = answers_.front();
        answers_.pop_front();
        return a;
    }
    // Called with each dialog's transcript record once it is answered.
    using Recorder = std::function<void(const std::string& type, const Json& fields)>;
    void setRecorder(Recorder r) { record_ = std::move(r); }
    // The title of the message boxes (the game's name).
    void setTitle(const QString& t) { title_ = t; }
    // Called when Ctrl+Q is pressed in one of the dialogs (the menu bar's
    // Quit does not reach a modal dialog).
    void setOnQuitKey(std::function<void()> fn) { onQuitKey_ = std::move(fn); }
    // The game is ending: no dialog is shown any more, each gives its
    // default answer at once.
    void setEnding() { ending_ = true; }
    bool ending() const { return ending_; }

private:
    std::string chooseFile(const FileDialogRequest& req, bool& defaulted);
    void record(const std::string& type, const Json& fields) {
        if (record_) record_(type, fields);
    }
    Recorder record_;
    QString title_;
    int& nested_;  // modal loops in progress: timers wait meanwhile
    std::function<QWidget*()> parent_;
    bool automated_ = false;
    std::deque<std::string> answers_;
    std::function<void(class QtPrompter&)> onPromptShown_;
    std::function<void()> onQuitKey_;
    bool ending_ = false;
    void watchQuitKey(QWidget& dialog);
};

}  // namespace kl
