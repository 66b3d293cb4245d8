// The game field's guard while input is open (INPUT): the text before
// EditFix cannot be changed; a change that touches it is undone by putting
// back the last good text, its styles and the last good insertion point.
// Its rules are the field events' (events/GameField.cpp).
#pragma once

#include <string>

namespace kl {

class TextField;

struct FieldGuard {
    int EditFix = 0;  // the first character the player may change
    int LastGoodEditableSelStart = 0;
    std::string FieldGoodText;
    std::string FieldGoodStyl;
    bool restoringField = false;  // the guard is putting the field back

    // Input opens at the field's end: what stands before it is protected.
    void Open(const TextField& f);
    // After a change of the field's text: undone when it touched the protected part.
    void TextChanged(TextField& f);
    // After a change of the selection: it never starts before EditFix.
    void SelectionChanged(TextField& f);
};

}  // namespace kl
