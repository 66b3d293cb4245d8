// The game field: read-only, its keys are the card's key-down events; while
// input is open (INPUT), the text before EditFix is protected against typing,
// deleting, cutting, pasting, dragging and Select All, and Return or Enter
// hands the typed text to the input scripts.
#include "formats/styl/Styl.h"
#include "formats/text/Utf8.h"
#include "base/Keys.h"
#include "presentation/GameWindow.h"
#include "script/Text.h"

namespace kl {

namespace {
std::string_view FirstChars(std::string_view s, int n) { return s.substr(0, utf8::Offset(s, size_t(std::max(n, 0)))); }

// The protected part is unchanged: most keys leave it byte for byte the same,
// so the case-folding comparison runs only when the bytes differ.
bool SameProtectedPart(std::string_view a, std::string_view b) { return a == b || EqualsNoCase(a, b); }
}  // namespace

void GameWindow::GameField_Open() { win.field().setSelection(-1, 0); }

bool GameWindow::GameField_SelectAll() {
    TextField& f = win.field();
    if (f.readOnly()) return false;
    f.setSelection(fieldGuard.EditFix, int(utf8::Length(f.text())));
    return true;
}

void GameWindow::GameField_TextChange() {
    if (!win.field().readOnly()) fieldGuard.TextChanged(win.field());
}

void GameWindow::GameField_SelChange() {
    if (!win.field().readOnly()) fieldGuard.SelectionChanged(win.field());
}

void FieldGuard::Open(const TextField& f) {
    EditFix = f.selStart();
    LastGoodEditableSelStart = EditFix;
    FieldGoodText = f.text();
    FieldGoodStyl = EncodeStyl(f.styleRuns());
}

void FieldGuard::TextChanged(TextField& f) {
    if (restoringField) return;
    std::string text = f.text();
    if (!SameProtectedPart(FirstChars(text, EditFix), FirstChars(FieldGoodText, EditFix))) {
        // The protected part was touched: put back the last good text.
        restoringField = true;
        f.setStyledText(FieldGoodText, ParseStyl(FieldGoodStyl));
        f.setSelection(LastGoodEditableSelStart, 0);
        restoringField = false;
        return;
    }
    FieldGoodText = std::move(text);
    FieldGoodStyl = EncodeStyl(f.styleRuns());
}

void FieldGuard::SelectionChanged(TextField& f) {
    if (restoringField) return;
    int s = f.selStart(), l = f.selLength();
    if (s < EditFix) {
        if (l > 0 && s + l > EditFix) f.setSelection(EditFix, l - (EditFix - s));  // keeps its end
        else if (s + l < EditFix) f.setSelection(LastGoodEditableSelStart, 0);
        else f.setSelection(LastGoodEditableSelStart, f.selLength());
    }
    LastGoodEditableSelStart = f.selStart();
}

bool GameWindow::GameField_KeyDown(const std::string& key) {
    TextField& f = win.field();
    if (!f.readOnly()) {
        if (key == keys::Backspace && f.selStart() == fieldGuard.EditFix && f.selLength() == 0) return true;
        if (keys::IsLineEnd(key)) {
            int len = int(utf8::Length(f.text()));
            f.setSelection(fieldGuard.EditFix, len - fieldGuard.EditFix);
            SetStringVariable("INPUT$", f.text().substr(utf8::Offset(f.text(), size_t(std::max(fieldGuard.EditFix, 0)))));
            f.setSelection(len, 0);
            f.insertText("\r");
            f.setReadOnly(true);
            ExecuteScript(CurrentCard() ? CurrentCard()->Scripts[kCardInput] : std::string(),
                          CardLocation(", Input Event"));
            ExecuteScript(game.GlobalScript(kGlobalHelpAndInput), "Global Input Event");
            return true;
        }
        return false;
    }
    return onKeyDown(key);
}

}  // namespace kl
