#include "backends/qt/QtDialogs.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "automation/ShellRecords.h"
#include "backends/qt/QtPrompter.h"

namespace kl {

namespace {
// The separators Chr(28) to Chr(31), which fonts draw as a missing glyph,
// shown as their visible symbols (U+241C to U+241F).
QString Visible(const std::string& text) {
    QString s = QString::fromStdString(text);
    for (QChar& c : s)
        if (c.unicode() >= 0x1C && c.unicode() <= 0x1F) c = QChar(char16_t(0x2400 + c.unicode()));
    return s;
}
}  // namespace

std::string QtDialogs::messageBox(const MessageBoxRequest& req) {
    QMessageBox box;
    if (!title_.isEmpty()) box.setWindowTitle(title_);
    switch (req.icon) {
        case AlertIcon::Note: box.setIcon(QMessageBox::Information); break;
        case AlertIcon::Caution: box.setIcon(QMessageBox::Warning); break;
        case AlertIcon::Stop: box.setIcon(QMessageBox::Critical); break;
        case AlertIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    box.setText(Visible(req.message));
    if (!req.explanation.empty()) box.setInformativeText(Visible(req.explanation));
    QPushButton* action = box.addButton(QString::fromStdString(req.action), QMessageBox::AcceptRole);
    QPushButton* cancel = nullptr;
    QPushButton* alt = nullptr;
    if (!req.cancel.empty()) cancel = box.addButton(QString::fromStdString(req.cancel), QMessageBox::RejectRole);
    if (!req.alternate.empty()) alt = box.addButton(QString::fromStdString(req.alternate), QMessageBox::DestructiveRole);
    box.setDefaultButton(action);
    if (cancel) box.setEscapeButton(cancel);
    bool defaulted = automated_;
    if (automated_) {
        QPushButton* press = action;
        if (!answers_.empty()) {
            defaulted = false;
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
    std::string answer = req.action;
    if (pressed && pressed == cancel) answer = req.cancel;
    if (pressed && pressed == alt) answer = req.alternate;
    record("alert", AlertRecord(req, answer, defaulted));
    return answer;
}

std::optional<std::string> QtDialogs::prompt(const PromptRequest& req) {
    QtPrompter dialog(req, dynamic_cast<QWidget*>(req.parent));
    dialog.setWindowModality(Qt::WindowModal);
    bool defaulted = automated_;
    if (automated_) {
        std::string a = "ok";
        if (!answers_.empty()) {
            a = answers_.front();
            answers_.pop_front();
            defaulted = false;
        }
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
        auto fn = onPromptShown_;
        QTimer::singleShot(0, &dialog, [&dialog, fn] { fn(dialog); });
    }
    ++nested_;
    dialog.exec();
    --nested_;
    std::optional<std::string> answer;
    if (dialog.didit()) answer = dialog.field()->text().toStdString();
    record("prompt", PromptRecord(req, answer, defaulted));
    return answer;
}

}  // namespace kl
