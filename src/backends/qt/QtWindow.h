// The game window on Qt Widgets: it paints the surface the core composed,
// and hosts eight push buttons and the styled text field. Widgets are thin:
// they forward user actions to the core and show what the core sets.
#pragma once

#include <QMenuBar>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRegion>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <utility>

#include "platform/Window.h"

namespace kl {

class QtPushButton : public PushButton {
public:
    explicit QtPushButton(QWidget* parent);
    QPushButton* widget() { return b_; }
    Rect geometry() const override;
    void setGeometry(const Rect& r) override;
    bool visible() const override { return visible_; }
    void setVisible(bool v) override;
    bool enabled() const override { return b_->isEnabled(); }
    void setEnabled(bool e) override { b_->setEnabled(e); }
    std::string caption() const override { return caption_; }
    void setCaption(const std::string& c) override;
    bool bold() const override { return b_->font().bold(); }
    void setBold(bool b) override;
    bool italic() const override { return b_->font().italic(); }
    void setItalic(bool b) override;
    bool underline() const override { return b_->font().underline(); }
    void setUnderline(bool b) override;

private:
    QPushButton* b_;
    bool visible_ = false;  // independent of the window being shown
    std::string caption_;
};

class QtTextField;
class QtCanvas;

// The game window: an optional menu bar on top of the content area (the
// canvas), which holds the composed surface, the buttons and the field.
// Window coordinates are the canvas's.
class QtWindow : public QWidget, public Window {
    Q_OBJECT
public:
    QtWindow();
    ~QtWindow() override;

    void setEventSink(WindowEvents* sink) override { sink_ = sink; }
    WindowEvents* eventSink() const { return sink_; }
    // Runs when the window is asked to close, before the game hears of it.
    void setOnCloseAsked(std::function<void()> fn) { onCloseAsked_ = std::move(fn); }
    Rect geometry() const override;
    void setPosition(int left, int top) override;
    void setSize(int width, int height) override;
    std::string title() const override { return title_; }
    void setTitle(const std::string& t) override;
    Color backgroundColor() const override { return bg_; }
    void setBackgroundColor(Color c) override;
    bool visible() const override { return isVisible(); }
    void show() override;
    void hide() override { QWidget::hide(); }
    void bringToFront() override;
    void setDecorations(bool hideTitleBar) override;
    Picture& surface() override { return surface_; }
    void update(const Rect& r) override;
    void flush() override;
    PushButton& button(int index) override { return *buttons_.at(size_t(index)); }
    TextField& field() override;
    Point mousePosition() const override;
    QTextEdit* fieldWidget();
    QWidget* canvas();
    QPushButton* buttonWidget(int index) { return buttons_.at(size_t(index))->widget(); }
    int focusButton() const override;
    void setFocusButton(int index) override;
    // Puts the menu bar above the content area (the window grows by its height).
    void setMenuBar(QMenuBar* bar);
    // While a script waits, input to the game's controls is dropped.
    void setInputBlocked(bool b) { inputBlocked_ = b; }
    // The menu bar and content area together, unscaled.
    QSize contentSize() const;
    // Full screen: the content centred in the window on black, the window's
    // size free; off, the window is the content's size again.
    void setCentredLayout(bool on);
    bool centredLayout() const { return centred_; }
    // Called before the window is shown while hidden (the scale is fitted then).
    void setBeforeShow(std::function<void()> fn) { beforeShow_ = std::move(fn); }
    // While quiet, moves the player makes (a new scale, a remembered place)
    // are not reported to the game as the user's moves.
    void setMovesQuiet(bool q) { movesQuiet_ = q; }
    // The canvas's paints so far (its paint events, whatever asked for them).
    int paintCount() const { return paints_; }
    // Shows the damage collected so far at once (tests and screenshots).
    void paintPending();
    // Called once, after the canvas's first paint (the benchmarks' mark).
    void setOnFirstPaint(std::function<void()> fn) { onFirstPaint_ = std::move(fn); }

protected:
    friend class QtCanvas;
    void canvasPaint(QPaintEvent*);
    void canvasMousePress(QMouseEvent*);
    void canvasMouseMove(QMouseEvent*);
    void canvasMouseRelease(QMouseEvent*);
    void canvasEnter();
    void canvasLeave();
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void moveEvent(QMoveEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void closeEvent(QCloseEvent*) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void applySize();
    void focusField();
    void scheduleFrame();
    WindowEvents* sink_ = nullptr;
    std::function<void()> onCloseAsked_;
    QtCanvas* canvas_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    bool inputBlocked_ = false;
    bool movesQuiet_ = false;
    bool centred_ = false;
    std::function<void()> beforeShow_;
    std::string title_;
    Color bg_ = Color::white();
    Picture surface_{550, 361};
    std::array<std::unique_ptr<QtPushButton>, 8> buttons_;
    std::unique_ptr<QtTextField> field_;
    bool pressClaimed_ = false;
    // Drawing reaches the screen once a display frame: update() and flush()
    // only collect damage, and the frame timer shows it from the event loop,
    // never from inside a command.
    QRegion damage_;
    QTimer frameTimer_;
    QElapsedTimer sincePaint_;
    int paints_ = 0;
    std::function<void()> onFirstPaint_;
};

// The key text the game sees for a Qt key event ("" when it has none).
std::string GameKeyText(int qtKey, const QString& text);
// The Qt key and event text that type one of the game's key texts.
std::pair<int, QString> QtKeyOf(const std::string& gameKey);

}  // namespace kl
