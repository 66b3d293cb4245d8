// The About box and the desktop shield on Qt Widgets.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "platform/ShellWindows.h"

namespace kl {

// One dialog serves repeated showings: close() only hides it, and layout() still gives the layout
// last shown. With onOk_ set, the OK button calls it and leaves the hiding to it; without one the
// dialog hides itself.
class QtAboutBox : public QDialog, public AboutBox {
public:
    QtAboutBox();
    int textHeight(const std::string& text, int width) override;
    void show(const AboutLayout& l) override;
    void close() override { QDialog::hide(); }
    bool visible() const override { return isVisible(); }
    const AboutLayout& layout() const override { return layout_; }
    void setOnOk(std::function<void()> fn) override { onOk_ = std::move(fn); }
    void setOnAddressClicked(std::function<void()> fn) override { onAddress_ = std::move(fn); }
    QPushButton* okButton() { return ok_; }
    QWidget* linkArea() { return link_; }

private:
    AboutLayout layout_;
    // The labels, the link area and the button are children of the dialog, which deletes them;
    // these pointers own nothing.
    QLabel* text_;
    QLabel* credit_;
    QLabel* address_;
    QWidget* link_;
    QPushButton* ok_;
    std::function<void()> onOk_, onAddress_;
};

class QtDesktopShield : public QWidget, public DesktopShield {
public:
    QtDesktopShield();
    void show(const Rect& r) override;
    bool visible() const override { return isVisible(); }
    Rect geometry() const override;
    void setOnMoved(std::function<void()> fn) override { onMoved_ = std::move(fn); }
    void setOnActivate(std::function<void()> fn) override { onActivate_ = std::move(fn); }
    void setOnMouseDown(std::function<void()> fn) override { onMouseDown_ = std::move(fn); }

protected:
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent*) override;
    void moveEvent(QMoveEvent*) override;

private:
    // The rectangle last passed to show(). Its width is 0 until then, and geometry() reports the
    // widget's own place unchanged.
    Rect asked_{};
    std::function<void()> onMoved_, onActivate_, onMouseDown_;
    // True only inside show(), so that moveEvent() can tell the program's own placing from other
    // moves.
    bool placing_ = false;
};

}  // namespace kl
