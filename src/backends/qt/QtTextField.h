#pragma once

#include <QTextEdit>
#include <QTimer>

#include "platform/Window.h"

namespace kl {

// The game field on a QTextEdit. Positions are code points; QTextEdit counts
// UTF-16 units, so the conversions below map between the two.
// The field keeps its own size (the bytes of text() and its characters) as
// its own edits change it, so that PRINT costs the length of what it adds;
// after the user's editing they are counted once again when next asked for.
// Text printed at the end of the read-only field is held and put into the
// document once a turn of the event loop (or as soon as anything looks at
// the field), so that a script printing thousands of lines lays them out
// once; the size counts it meanwhile.
class QtTextField : public TextField {
public:
    explicit QtTextField(QWidget* parent);
    // The widget, with the held text in it.
    QTextEdit* widget() {
        commit();
        return e_;
    }
    Rect geometry() const override;
    void setGeometry(const Rect& r) override;
    bool visible() const override { return visible_; }
    void setVisible(bool v) override;
    bool enabled() const override { return e_->isEnabled(); }
    void setEnabled(bool e) override { e_->setEnabled(e); }
    bool readOnly() const override { return e_->isReadOnly(); }
    void setReadOnly(bool r) override;
    std::string text() const override;
    size_t textSize() const override;
    void setText(const std::string& utf8) override;
    void setStyledText(const std::string& utf8, const StyleRuns& runs) override;
    StyleRuns styleRuns() const override { return runs_; }
    int selStart() const override;
    int selLength() const override;
    void setSelection(int start, int length) override;
    void selectEnd() override;
    void insertText(const std::string& utf8) override;
    void scrollToTop() override;
    void scrollToEnd() override;
    void setSelectionFont(const std::string& family) override;
    void setSelectionSize(int points) override;
    void setSelectionColor(Color c) override;
    void setSelectionStyle(int styleBit, bool on) override;

private:
    int toUnits(int cp) const;
    int toCodePoints(int units) const;
    // The document's length in UTF-16 units.
    int units() const;
    // The kept size, counted again after edits the field did not make.
    void countSize() const;
    // Text the field's own edits put in (added) or take out (removed).
    void counted(const QString& text, bool added);
    // New text is scrolled into view once, when the event loop next runs.
    void scrollLater();
    void cancelScroll() { scrollWanted_ = false; }
    // Puts the held text into the document.
    void commit() const;
    // The turn's end: the held text in, and the insertion point in view.
    void endTurn();
    QTextEdit* e_;
    bool visible_ = true;
    StyleRuns runs_;
    mutable size_t bytes_ = 0;  // of text()
    mutable size_t chars_ = 0;  // code points of text()
    mutable bool sizeKnown_ = true;
    mutable int ownEdits_ = 0;  // inside an edit of the field's own
    mutable QString held_;  // printed at the end, not yet in the document
    mutable QTextCharFormat heldFormat_;
    bool scrollWanted_ = false;
    QTimer turn_;
};

}  // namespace kl
