#include "backends/qt/QtPrompter.h"

#include <QResizeEvent>
#include <QStyle>

#include "backends/qt/QtPlainText.h"

namespace kl {

namespace {
void Place(QWidget* w, const Rect& r) { w->setGeometry(r.left, r.top, r.width, r.height); }
// The message has a few lines of room; the rest is cut off anyway.
constexpr size_t kShownChars = 2000;
}  // namespace

QtPrompter::QtPrompter(const PromptRequest& req, QWidget* parent) : QDialog(parent) {
    setWindowTitle(PlainTitle(req.title));
    setMinimumSize(layout_.width, layout_.height);
    setMaximumSize(layout_.maxWidth, layout_.height);
    resize(layout_.width, layout_.height);

    // The platform's information icon stands for the system's note icon.
    icon_ = new QLabel(this);
    const int side = layout_.icon.width;
    icon_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this).pixmap(side, side));
    icon_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    message_ = new QLabel(this);
    message_->setTextFormat(Qt::PlainText);
    message_->setText(ShownText(req.message, kShownChars));
    message_->setWordWrap(true);
    message_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    field_ = new QtNumberField(this);
    field_->rules().NumberMode = req.numbersOnly;
    field_->rules().LimitText = req.limit;
    field_->applyLimit();
    field_->setText(QString::fromStdString(req.defaultText));
    field_->selectAll();
    cancel_ = new QPushButton(tr("Cancel"), this);
    ok_ = new QPushButton(tr("OK"), this);
    ok_->setDefault(true);
    cancel_->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, [this] {
        didit_ = true;
        accept();
    });
    // Escape rejects the dialog, as Cancel does.
    connect(cancel_, &QPushButton::clicked, this, [this] {
        didit_ = false;
        reject();
    });
    Place(icon_, layout_.icon);
    placeControls();
    field_->setFocus(Qt::OtherFocusReason);
}

// The message and the field stretch with the window; the buttons keep
// their distance to its right edge.
void QtPrompter::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    placeControls();
}

void QtPrompter::placeControls() {
    const int grow = width() - layout_.width;
    auto wider = [grow](Rect r) {
        r.width += grow;
        return r;
    };
    auto moved = [grow](Rect r) {
        r.left += grow;
        return r;
    };
    Place(message_, wider(layout_.message));
    Place(field_, wider(layout_.field));
    Place(ok_, moved(layout_.ok));
    Place(cancel_, moved(layout_.cancel));
}

}  // namespace kl
