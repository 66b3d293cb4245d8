// The text window on Qt Widgets: a resizable window with a copy of the
// game's menus on top and one scrolling multi-line field whose edges follow
// the window's. Closing it destroys the widget; the next show makes a fresh one.
#pragma once

#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/ShellWindows.h"

class QMenuBar;

namespace kl {

class MenuBar;
class QtMenuView;

class QtTextWindowWidget : public QWidget {
    Q_OBJECT
public:
    explicit QtTextWindowWidget(MenuBar& menus);
    ~QtTextWindowWidget() override;
    QWidget* content() { return content_; }
    QPlainTextEdit* field() { return field_; }
    QMenuBar* menuBar() { return bar_; }
    // The window's size for a content area of width by height.
    void setContentSize(int width, int height);
    // Called once the window has been closed (it is deleted soon after).
    void setOnClosed(std::function<void()> fn) { onClosed_ = std::move(fn); }

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    MenuBar& menus_;
    QMenuBar* bar_;
    std::unique_ptr<QtMenuView> view_;
    QWidget* content_;
    QPlainTextEdit* field_;
    std::function<void()> onClosed_;
};

class QtTextWindow : public TextWindow {
public:
    explicit QtTextWindow(MenuBar& menus) : menus_(menus) {}
    ~QtTextWindow() override;
    bool isOpen() const override { return !widget_.isNull(); }
    Rect geometry() const override;
    void show(const std::string& title, const std::string& text, const Rect& geometry) override;
    // Called after each show with what the window shows (the transcript).
    void setOnShown(std::function<void(const std::string&, const std::string&, const Rect&)> fn) {
        onShown_ = std::move(fn);
    }
    void close() override;
    std::string title() const override { return title_; }
    std::string text() const override { return text_; }
    bool isActive() const override;
    QtTextWindowWidget* widget() const { return widget_.data(); }

private:
    std::function<void(const std::string&, const std::string&, const Rect&)> onShown_;
    MenuBar& menus_;
    QPointer<QtTextWindowWidget> widget_;
    std::string title_, text_;
};

}  // namespace kl
