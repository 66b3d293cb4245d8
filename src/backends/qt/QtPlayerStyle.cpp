/*
 * Wraps the running application style in a proxy that answers two icon requests itself, the
 * horizontal and vertical toolbar extension buttons. For these it collects Qt's built-in PNG
 * pictures of every size into one icon. Any other request, and one whose pictures cannot be found
 * or read, goes on to the wrapped style.
 */
#include "backends/qt/QtPlayerStyle.h"

#include <QApplication>
#include <QDirIterator>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleOption>

namespace kl {

namespace {

constexpr const char* kStyleImages = ":/qt-project.org/styles/commonstyle/images";

// Qt's own pictures of that name (every size), read as PNG.
QIcon PngIcon(const QString& prefix) {
    QIcon icon;
    QDirIterator it(QString::fromLatin1(kStyleImages), {prefix + "-*.png"}, QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains("@")) continue;  // the high-density copies are picked by Qt from the plain ones
        QImageReader reader(path, "png");
        reader.setAutoDetectImageFormat(false);  // Qt's own PNG reader, no plugin asked
        const QImage image = reader.read();
        if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
    }
    // Stays null when no picture matched or none could be decoded, which is the caller's sign to
    // fall back.
    return icon;
}

class PlayerStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap sp, const QStyleOption* option, const QWidget* widget) const override {
        const bool rtl = (option ? option->direction : QGuiApplication::layoutDirection()) == Qt::RightToLeft;
        if (sp == SP_ToolBarHorizontalExtensionButton) {
            QIcon icon = PngIcon(rtl ? "toolbar-ext-h-rtl" : "toolbar-ext-h");
            if (!icon.isNull()) return icon;
        } else if (sp == SP_ToolBarVerticalExtensionButton) {
            QIcon icon = PngIcon("toolbar-ext-v");
            if (!icon.isNull()) return icon;
        }
        return QProxyStyle::standardIcon(sp, option, widget);
    }
};

}  // namespace

void UsePlayerStyle() {
    QStyle* current = QApplication::style();
    // A second call finds the proxy already in place and does not wrap it again.
    if (!current || dynamic_cast<PlayerStyle*>(current)) return;
    // The base is made anew from the style's name, since setStyle deletes the old style object and
    // a proxy holding it would be left dangling.
    QApplication::setStyle(new PlayerStyle(current->name()));
}

}  // namespace kl
