#include "backends/qt/QtDialogs.h"

#include <algorithm>

#include <QDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

#include "automation/ShellRecords.h"
#include "backends/qt/QtPlainText.h"
#include "backends/qt/QtPrompter.h"

namespace kl {

namespace {
// A message box fits the screen, its buttons included, however long the
// game's text: what is shown is cut (in half, until it fits) where the
// wrapped text would be taller than the screen leaves room for. The
// narrowest the box's text is ever laid out is assumed, so the estimate is
// on the safe side.
constexpr size_t kShownChars = 4000;
void SetFittingText(QMessageBox& box, const MessageBoxRequest& req) {
    const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int width = std::max(160, std::min(room.width() / 2, 500) - 140);
    const int height = std::max(80, room.height() - 180);  // title bar, margins and buttons
    for (size_t chars = kShownChars;; chars /= 2) {
        const QString message = ShownText(req.message, chars);
        const QString explanation = ShownText(req.explanation, chars);
        QFont bold = box.font();
        bold.setBold(true);  // some styles set the message in bold
        const int tall = WrappedHeight(bold, message, width) + WrappedHeight(box.font(), explanation, width) +
                         (explanation.isEmpty() ? 0 : 12);
        if (tall <= height || chars < 16) {
            box.setText(message);
            if (!explanation.isEmpty()) box.setInformativeText(explanation);
            return;
        }
    }
}

// A caption as given: Qt would take "&" for a shortcut mark.
QString Caption(const std::string& text) { return QString::fromStdString(text).replace("&", "&&"); }
}  // namespace

void QtDialogs::watchQuitKey(QWidget& dialog) {
    auto* key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), &dialog);
    QObject::connect(key, &QShortcut::activated, &dialog, [this] {
        if (onQuitKey_) onQuitKey_();
    });
}

std::string QtDialogs::messageBox(const MessageBoxRequest& req) {
    if (ending_) {
        record("alert", AlertRecord(req, req.action, true));
        return req.action;
    }
    QMessageBox box;
    // Before a game has named itself (the start-up alerts) the player's name.
    box.setWindowTitle(title_.isEmpty() ? QString("Kestrelite") : title_);
    switch (req.icon) {
        case AlertIcon::Note: box.setIcon(QMessageBox::Information); break;
        case AlertIcon::Caution: box.setIcon(QMessageBox::Warning); break;
        case AlertIcon::Stop: box.setIcon(QMessageBox::Critical); break;
        case AlertIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    box.setTextFormat(Qt::PlainText);
    SetFittingText(box, req);
    MakePlain(box);  // the explanation's label too
    QPushButton* action = box.addButton(Caption(req.action), QMessageBox::AcceptRole);
    QPushButton* cancel = nullptr;
    QPushButton* alt = nullptr;
    if (!req.cancel.empty()) cancel = box.addButton(Caption(req.cancel), QMessageBox::RejectRole);
    if (!req.alternate.empty()) alt = box.addButton(Caption(req.alternate), QMessageBox::DestructiveRole);
    box.setDefaultButton(action);
    // Escape and the close box cancel; with no Cancel they take the default
    // button (the question before opening an address: "Don't Open").
    box.setEscapeButton(cancel ? cancel : action);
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
    watchQuitKey(box);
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

int QtDialogs::runModal(QDialog& dialog) {
    ++nested_;
    const int result = dialog.exec();
    --nested_;
    return result;
}

std::optional<std::string> QtDialogs::prompt(const PromptRequest& req) {
    if (ending_) {
        record("prompt", PromptRecord(req, std::nullopt, true));
        return std::nullopt;
    }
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
    watchQuitKey(dialog);
    ++nested_;
    dialog.exec();
    --nested_;
    std::optional<std::string> answer;
    if (dialog.didit()) answer = dialog.field()->text().toStdString();
    record("prompt", PromptRecord(req, answer, defaulted));
    return answer;
}

}  // namespace kl
