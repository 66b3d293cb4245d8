// The game window of the headless platform: plain state that behaves like
// the Qt window wherever a script can observe it.
#pragma once

#include <array>

#include "platform/Window.h"

namespace kl {

class HeadlessPushButton : public PushButton {
public:
    Rect geometry() const override { return geom_; }
    void setGeometry(const Rect& r) override { geom_ = r; }
    bool visible() const override { return visible_; }
    void setVisible(bool v) override { visible_ = v; }
    bool enabled() const override { return enabled_; }
    void setEnabled(bool e) override { enabled_ = e; }
    std::string caption() const override { return caption_; }
    void setCaption(const std::string& c) override { caption_ = c; }
    bool bold() const override { return bold_; }
    void setBold(bool b) override { bold_ = b; }
    bool italic() const override { return italic_; }
    void setItalic(bool b) override { italic_ = b; }
    bool underline() const override { return underline_; }
    void setUnderline(bool b) override { underline_ = b; }

private:
    Rect geom_{0, 0, 129, 20};
    bool visible_ = true, enabled_ = true, bold_ = false, italic_ = false, underline_ = false;
    std::string caption_;
};

class HeadlessTextField : public TextField {
public:
    Rect geometry() const override { return geom_; }
    void setGeometry(const Rect& r) override { geom_ = r; }
    bool visible() const override { return visible_; }
    void setVisible(bool v) override { visible_ = v; }
    bool enabled() const override { return enabled_; }
    void setEnabled(bool e) override { enabled_ = e; }
    bool readOnly() const override { return readOnly_; }
    void setReadOnly(bool r) override { readOnly_ = r; }
    std::string text() const override { return text_; }
    size_t textSize() const override { return text_.size(); }
    void setText(const std::string& utf8) override;
    void setStyledText(const std::string& utf8, const StyleRuns& runs) override;
    StyleRuns styleRuns() const override { return runs_; }
    int selStart() const override { return selStart_; }
    int selLength() const override { return selLength_; }
    void setSelection(int start, int length) override;
    void selectEnd() override { setSelection(length_, 0); }
    void insertText(const std::string& utf8) override;
    void scrollToTop() override {}
    void scrollToEnd() override {}
    // The style set on the selection is kept as it was set (font by name),
    // for tests to read, until the selection moves; the text's own style
    // runs are not rewritten.
    void setSelectionFont(const std::string& family) override { selFont_ = family; }
    void setSelectionSize(int points) override { selStyle_.size = points; }
    void setSelectionColor(Color c) override;
    void setSelectionStyle(int styleBit, bool on) override;
    const std::string& selectionFont() const { return selFont_; }
    const StyleRun& selectionStyle() const { return selStyle_; }

    // Told about text and selection changes, as the toolkit's field tells its window.
    void setEventSink(WindowEvents* sink) { sink_ = sink; }
    // The user's editing: one key as the field handles it after the window
    // let it through, and the edit menu's commands on the field.
    void typeKey(const std::string& key);
    void cut(std::string& clipboard);
    void copy(std::string& clipboard) const;
    void paste(const std::string& clipboard);
    void deleteSelection();

private:
    void notify(bool textChanged, int oldStart, int oldLength);
    // The byte offset of character index chars, counted on from the last
    // insertion point when it lies beyond it, so that typing at the end of a
    // long text does not count through the whole text for each key.
    size_t offsetOf(int chars) const;
    void clearSelectionStyle() {
        selFont_.clear();
        selStyle_ = {};
    }
    WindowEvents* sink_ = nullptr;
    Rect geom_{279, 6, 265, 289};
    bool visible_ = true, enabled_ = true, readOnly_ = false;
    std::string text_;
    StyleRuns runs_;
    int selStart_ = 0, selLength_ = 0;
    int length_ = 0;                       // characters in text_
    size_t hintChar_ = 0, hintByte_ = 0;   // a character index and its byte offset
    std::string selFont_;
    StyleRun selStyle_;
};

class HeadlessWindow : public Window {
public:
    HeadlessWindow();
    void setEventSink(WindowEvents* sink) override {
        sink_ = sink;
        field_.setEventSink(sink);
    }
    WindowEvents* eventSink() const { return sink_; }
    HeadlessTextField& headlessField() { return field_; }
    Rect geometry() const override { return geom_; }
    void setPosition(int left, int top) override;
    void setSize(int width, int height) override;
    std::string title() const override { return title_; }
    void setTitle(const std::string& t) override { title_ = t; }
    Color backgroundColor() const override { return bg_; }
    // The window is erased in its new colour, as the Qt window is.
    void setBackgroundColor(Color c) override;
    bool visible() const override { return visible_; }
    void show() override { visible_ = true; }
    void hide() override { visible_ = false; }
    void bringToFront() override {}
    void setDecorations(bool hideTitleBar) override { hideTitleBar_ = hideTitleBar; }
    bool titleBarHidden() const { return hideTitleBar_; }
    Picture& surface() override;
    void update(const Rect&) override {}
    void flush() override {}
    PushButton& button(int index) override { return buttons_.at(size_t(index)); }
    TextField& field() override { return field_; }
    Point mousePosition() const override { return mouse_; }
    void setMousePosition(Point p) { mouse_ = p; }

private:
    WindowEvents* sink_ = nullptr;
    Rect geom_{0, 0, 550, 361};
    std::string title_;
    Color bg_ = Color::white();
    bool visible_ = false, hideTitleBar_ = false;
    // The surface is made on first use: until then it is all in the
    // background colour, in the window's size (so that sizing and erasing
    // the window at start touch no pixels).
    Picture surface_;
    bool made_ = false;
    std::array<HeadlessPushButton, 8> buttons_;
    HeadlessTextField field_;
    Point mouse_;
};

}  // namespace kl
