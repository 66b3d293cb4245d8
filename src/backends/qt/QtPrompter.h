// The text-input prompt on Qt Widgets: the note icon, the message, the
// answer field and OK (Return) and Cancel (Escape), placed as the design
// places them; the window can only be widened.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "platform/Platform.h"
#include "backends/qt/QtNumberField.h"

namespace kl {

class QtPrompter : public QDialog {
    Q_OBJECT
public:
    explicit QtPrompter(const PromptRequest& req, QWidget* parent = nullptr);
    bool didit() const { return didit_; }
    QtNumberField* field() { return field_; }
    QLabel* icon() { return icon_; }
    QLabel* message() { return message_; }
    QPushButton* okButton() { return ok_; }
    QPushButton* cancelButton() { return cancel_; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void placeControls();
    PromptLayout layout_;
    QLabel* icon_;
    QLabel* message_;
    QtNumberField* field_;
    QPushButton* ok_;
    QPushButton* cancel_;
    bool didit_ = false;
};

}  // namespace kl
