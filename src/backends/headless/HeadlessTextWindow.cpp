/*
 * Keeps what show() was given, so that geometry() reports that frame while the window is open.
 */
#include "backends/headless/HeadlessTextWindow.h"

#include "automation/ShellRecords.h"
#include "backends/headless/HeadlessPlatform.h"

namespace kl {

Rect HeadlessTextWindow::geometry() const {
    if (open_) return geom_;
    // After close() geom_ still holds the last frame, but it is ignored.
    return {0, 0, TextWindowLayout::kWidth, TextWindowLayout::kHeight};
}

void HeadlessTextWindow::show(const std::string& title, const std::string& text, const Rect& g) {
    open_ = active_ = true;
    title_ = title;
    text_ = text;
    geom_ = g;
    // The record gets the size but not the position.
    p_.record("textwindow", TextWindowRecord(title, text, g.width, g.height));
}

}  // namespace kl
