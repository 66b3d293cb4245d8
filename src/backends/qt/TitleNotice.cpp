/*
 * Shows a text in a window's title bar for two seconds, then has the window set its own title
 * again.
 */
#include "backends/qt/TitleNotice.h"

#include <QTimer>

#include "backends/qt/QtWindow.h"

namespace kl {

void ShowTitleNotice(QtWindow& w, const QString& text) {
    // One timer per window, restarted by each notice.
    auto* timer = w.findChild<QTimer*>("kl-title-notice", Qt::FindDirectChildrenOnly);
    if (!timer) {
        timer = new QTimer(&w);
        timer->setObjectName("kl-title-notice");
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, &w, [&w] { w.setTitle(w.title()); });
    }
    w.setWindowTitle(text);
    // Starting a running timer begins its two seconds anew.
    timer->start(2000);
}

}  // namespace kl
