#include "backends/headless/HeadlessWindow.h"

#include <algorithm>

#include "formats/text/Utf8.h"
#include "base/Keys.h"

namespace kl {

// Like the toolkit's field: a change of the text is reported, then a change
// of the selection; the window's handlers may change the field again.
void HeadlessTextField::notify(bool textChanged, int oldStart, int oldLength) {
    if (!sink_) return;
    if (textChanged) sink_->onFieldTextChange();
    if (selStart_ != oldStart || selLength_ != oldLength) sink_->onFieldSelChange();
}

void HeadlessTextField::setText(const std::string& utf8) { setStyledText(utf8, {}); }

void HeadlessTextField::setStyledText(const std::string& utf8, const StyleRuns& runs) {
    const bool changed = text_ != utf8;
    int s = selStart_, l = selLength_;
    text_ = utf8;
    runs_ = runs;
    clearSelectionStyle();
    length_ = int(utf8::Length(text_));
    hintChar_ = hintByte_ = 0;
    int n = length_;
    selStart_ = std::clamp(s, 0, n);
    selLength_ = std::clamp(l, 0, n - selStart_);
    notify(changed, s, l);
}

size_t HeadlessTextField::offsetOf(int chars) const {
    const size_t n = size_t(std::max(chars, 0));
    if (n < hintChar_) return utf8::Offset(text_, n);
    return hintByte_ + utf8::Offset(std::string_view(text_).substr(hintByte_), n - hintChar_);
}

void HeadlessTextField::setSelection(int start, int length) {
    int n = length_;
    int s = selStart_, l = selLength_;
    start = std::clamp(start, 0, n);
    length = std::clamp(length, 0, n - start);
    // Like the toolkit's field: a style waiting at the insertion point is
    // dropped when the selection moves, kept when it is set unchanged.
    if (start != s || length != l) clearSelectionStyle();
    selStart_ = start;
    selLength_ = length;
    notify(false, s, l);
}

void HeadlessTextField::insertText(const std::string& utf8) {
    int s = selStart_, l = selLength_;
    size_t a = offsetOf(selStart_);
    size_t b = offsetOf(selStart_ + selLength_);
    const bool changed = b > a || !utf8.empty();
    // Characters never take in a byte that is not a continuation byte: where
    // the new text neither starts with one nor is followed by one, the cut
    // and the insertion join no bytes into new characters (an ASCII
    // insertion never does). Then the length and the insertion point follow
    // without counting the text again.
    auto continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
    bool ascii = !utf8.empty();
    for (unsigned char c : utf8) ascii = ascii && c < 0x80;
    const bool plain = ascii || (utf8.empty() && a == 0) ||
                       ((utf8.empty() || !continuation(utf8[0])) && (b == text_.size() || !continuation(text_[b])));
    const int inserted = int(utf8::Length(utf8));
    // Where bytes may join, the characters around the change are counted
    // before and after it; see below.
    size_t p = 0, qOld = 0;
    int before = 0, aroundOld = 0;
    if (!plain) {
        const std::string_view old = text_;
        p = utf8::CharStart(old, a >= 3 ? a - 3 : 0);
        qOld = utf8::CharStart(old, std::min(b + 3, old.size()));
        if (qOld < std::min(b + 3, old.size())) qOld += utf8::CharLen(old, qOld);
        before = s - int(utf8::Length(old.substr(p, a - p)));  // characters before p
        aroundOld = int(utf8::Length(old.substr(p, qOld - p)));
    }
    text_.replace(a, b - a, utf8);
    selStart_ += inserted;
    selLength_ = 0;
    if (plain) {
        length_ += inserted - l;
        hintChar_ = size_t(selStart_);
        hintByte_ = a + utf8.size();
    } else {
        // Bytes may have joined. Whether a byte starts a character depends
        // on the three bytes before it and the three after (a character is
        // at most four bytes and holds no byte but its first that is not a
        // continuation byte), so only the characters from three bytes before
        // the change to three after it can differ: counting the whole text
        // again for each typed stray byte made typing quadratic.
        const std::string_view now = text_;
        const size_t q = qOld - b + a + utf8.size();
        length_ += int(utf8::Length(now.substr(p, q - p))) - aroundOld;
        selStart_ = before + int(utf8::Length(now.substr(p, a + utf8.size() - p)));
        hintChar_ = size_t(before);
        hintByte_ = p;
    }
    notify(changed, s, l);
}

void HeadlessTextField::setSelectionColor(Color c) {
    selStyle_.red = uint16_t(c.r * 257);
    selStyle_.green = uint16_t(c.g * 257);
    selStyle_.blue = uint16_t(c.b * 257);
}

void HeadlessTextField::setSelectionStyle(int styleBit, bool on) {
    if (on) selStyle_.style = uint8_t(selStyle_.style | styleBit);
    else selStyle_.style = uint8_t(selStyle_.style & ~styleBit);
}

void HeadlessTextField::deleteSelection() {
    if (selLength_ > 0) insertText("");
}

void HeadlessTextField::typeKey(const std::string& key) {
    int n = length_;
    if (readOnly_) {
        // A read-only field still moves its insertion point.
        if (key == keys::Left) setSelection(selStart_ - 1, 0);
        else if (key == keys::Right) setSelection(selStart_ + selLength_ + 1, 0);
        return;
    }
    if (key == keys::Backspace) {
        if (selLength_ == 0 && selStart_ > 0) setSelection(selStart_ - 1, 1);
        deleteSelection();
    } else if (key == keys::Delete) {
        if (selLength_ == 0 && selStart_ < n) setSelection(selStart_, 1);
        deleteSelection();
    } else if (key == keys::Left) {
        setSelection(selLength_ ? selStart_ : selStart_ - 1, 0);
    } else if (key == keys::Right) {
        setSelection(selLength_ ? selStart_ + selLength_ : selStart_ + 1, 0);
    } else if (key == keys::Up) {
        setSelection(0, 0);  // no line layout here: up and down go to the ends
    } else if (key == keys::Down) {
        setSelection(n, 0);
    } else if (key == keys::Escape) {
    } else if (keys::IsLineEnd(key)) {
        insertText("\r");
    } else if (!key.empty()) {
        insertText(key);
    }
}

void HeadlessTextField::copy(std::string& clipboard) const {
    if (selLength_ == 0) return;
    size_t a = offsetOf(selStart_);
    size_t b = offsetOf(selStart_ + selLength_);
    clipboard = text_.substr(a, b - a);
}

void HeadlessTextField::cut(std::string& clipboard) {
    if (readOnly_ || selLength_ == 0) return;
    copy(clipboard);
    deleteSelection();
}

void HeadlessTextField::paste(const std::string& clipboard) {
    if (!readOnly_) insertText(clipboard);
}

HeadlessWindow::HeadlessWindow() {
    for (int i = 0; i < 8; ++i) buttons_[size_t(i)].setVisible(false);
}

void HeadlessWindow::setPosition(int left, int top) {
    geom_.left = left;
    geom_.top = top;
}

void HeadlessWindow::setSize(int width, int height) {
    geom_.width = std::max(width, 0);
    geom_.height = std::max(height, 0);
    if (made_) surface_.resize(geom_.width, geom_.height, bg_);
}

void HeadlessWindow::setBackgroundColor(Color c) {
    bg_ = c;
    if (made_) surface_.fillAll(c);
}

Picture& HeadlessWindow::surface() {
    if (!made_) {
        surface_.resize(geom_.width, geom_.height, bg_);
        made_ = true;
    }
    return surface_;
}

}  // namespace kl
