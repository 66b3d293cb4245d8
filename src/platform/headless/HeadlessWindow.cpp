/*
 * Keeps the text field's text, style runs and selection, and the window's place, size and
 * background, as plain state. Both calls that replace the text pass the old selection through
 * setSelection again, so the range cannot point past a shorter text.
 */
#include "platform/headless/HeadlessWindow.h"

#include <algorithm>

#include "platform/Utf8.h"

namespace kl {

void HeadlessTextField::setText(const std::string& utf8) {
    text_ = utf8;
    runs_.clear();
    setSelection(selStart_, selLength_);
}

void HeadlessTextField::setStyledText(const std::string& utf8, const StyleRuns& runs) {
    text_ = utf8;
    runs_ = runs;
    setSelection(selStart_, selLength_);
}

// Clamps start first, because the room left for length depends on it: in a text of 5 characters,
// (3, 10) becomes (3, 2) and (9, 1) becomes (5, 0).
void HeadlessTextField::setSelection(int start, int length) {
    int n = int(utf8::Length(text_));
    start = std::clamp(start, 0, n);
    length = std::clamp(length, 0, n - start);
    selStart_ = start;
    selLength_ = length;
}

void HeadlessTextField::insertText(const std::string& utf8) {
    // The selection counts characters but substr cuts bytes, so both ends are converted while
    // text_ is still unchanged.
    size_t a = utf8::Offset(text_, size_t(selStart_));
    size_t b = utf8::Offset(text_, size_t(selStart_ + selLength_));
    text_ = text_.substr(0, a) + utf8 + text_.substr(b);
    selStart_ += int(utf8::Length(utf8));
    selLength_ = 0;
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
    surface_.resize(geom_.width, geom_.height, bg_);
}

void HeadlessWindow::setBackgroundColor(Color c) {
    bg_ = c;
    surface_.fillAll(c);
}

}  // namespace kl
