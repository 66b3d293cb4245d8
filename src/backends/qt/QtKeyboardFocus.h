// Playing with the keyboard alone: the card's buttons take the focus (shown
// by the style's focus frame, starting on the first button of each card when
// the field takes no text), Tab and Shift+Tab move it, Return and Space press
// the focused button, F10 opens the first menu. Every other key typed on a
// button goes to the game's field exactly as before, so the game's Key Down
// scripts get the keys they always got. In the field, Tab and Shift+Tab go
// on round the chain (to the first or the last button) when the game would
// not see them; while input is open or a Key Down script takes keys, Tab is
// the game's as before and Ctrl+Tab / Ctrl+Shift+Tab leave the field.
// The controls carry accessible names.
#pragma once

#include <QObject>
#include <functional>

class QKeyEvent;

namespace kl {

class QtPlatform;

class QtKeyboardFocus : public QObject {
    Q_OBJECT
public:
    QtKeyboardFocus(QtPlatform& platform, std::function<bool()> gameTakesKeys);
    void install();
    // A card is shown: the picture's name, and the focus on its first button.
    void cardShown(int card);

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    // Tab typed in the field: true when it moved the focus.
    bool fieldTab(const QKeyEvent& e);
    QtPlatform& p_;
    std::function<bool()> gameTakesKeys_;
    bool installed_ = false;
};

}  // namespace kl
