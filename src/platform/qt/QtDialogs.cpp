/*
 * Runs modal message boxes and text prompts and turns the way they were closed into a plain
 * result: a button's caption, or the typed text. In automated mode each dialog takes at most one
 * answer from the front of answers_, and a timer set before exec() plays it from the dialog's own
 * event loop. nested_ is raised for as long as a dialog's exec() runs.
 */
#include "platform/qt/QtDialogs.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "platform/qt/QtPrompter.h"

namespace kl {

std::string QtDialogs::messageBox(const MessageBoxRequest& req) {
    QMessageBox box;
    switch (req.icon) {
        case AlertIcon::Note: box.setIcon(QMessageBox::Information); break;
        case AlertIcon::Caution: box.setIcon(QMessageBox::Warning); break;
        case AlertIcon::Stop: box.setIcon(QMessageBox::Critical); break;
        case AlertIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    box.setText(QString::fromStdString(req.message));
    if (!req.explanation.empty()) box.setInformativeText(QString::fromStdString(req.explanation));
    QPushButton* action = box.addButton(QString::fromStdString(req.action), QMessageBox::AcceptRole);
    QPushButton* cancel = nullptr;
    QPushButton* alt = nullptr;
    if (!req.cancel.empty()) cancel = box.addButton(QString::fromStdString(req.cancel), QMessageBox::RejectRole);
    if (!req.alternate.empty()) alt = box.addButton(QString::fromStdString(req.alternate), QMessageBox::DestructiveRole);
    box.setDefaultButton(action);
    if (cancel) box.setEscapeButton(cancel);
    // An answer can be the word "cancel" or the caption of the cancel or alternate button. With no
    // answer queued, or one that matches no button present, the action button is pressed.
    if (automated_) {
        QPushButton* press = action;
        if (!answers_.empty()) {
            std::string a = answers_.front();
            answers_.pop_front();
            if (a == "cancel" && cancel) press = cancel;
            else if (!a.empty() && a == req.cancel && cancel) press = cancel;
            else if (!a.empty() && a == req.alternate && alt) press = alt;
        }
        QTimer::singleShot(30, &box, [press] { press->click(); });
    }
    ++nested_;
    box.exec();
    --nested_;
    QAbstractButton* pressed = box.clickedButton();
    if (pressed && pressed == cancel) return req.cancel;
    if (pressed && pressed == alt) return req.alternate;
    // Also the result when no button was recorded as pressed.
    return req.action;
}

std::optional<std::string> QtDialogs::prompt(const PromptRequest& req) {
    QtPrompter dialog(req, dynamic_cast<QWidget*>(req.parent));
    dialog.setWindowModality(Qt::WindowModal);
    if (automated_) {
        std::string a = "ok";
        if (!answers_.empty()) {
            a = answers_.front();
            answers_.pop_front();
        }
        // The answer is captured by value because the block's variable is gone when the timer
        // fires; the dialog itself outlives exec(). "cancel" and "quit" dismiss the prompt, "ok"
        // accepts the text as it stands, and other answers are entered first.
        QTimer::singleShot(30, &dialog, [&dialog, a] {
            if (a == "cancel" || a == "quit") {
                dialog.cancelButton()->click();
                return;
            }
            if (a != "ok") dialog.field()->insert(QString::fromStdString(a));  // a paste over the selection
            dialog.okButton()->click();
        });
    }
    if (onPromptShown_) {
        // The timer holds its own copy, so changing onPromptShown_ meanwhile does not affect this
        // prompt.
        auto fn = onPromptShown_;
        QTimer::singleShot(0, &dialog, [&dialog, fn] { fn(dialog); });
    }
    ++nested_;
    dialog.exec();
    --nested_;
    if (!dialog.didit()) return std::nullopt;
    return dialog.field()->text().toStdString();
}

}  // namespace kl
