// The application's style draws as the platform's own: the icons it reads
// itself are the same pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <memory>

#include "backends/qt/QtPlatform.h"

TEST(PlayerStyle, TheMenuBarsOverflowIconsAreTheStylesOwn) {
    int argc = 1;
    char name[5] = "test";
    char* argv[2] = {name, nullptr};
    kl::QtPlatform p(argc, argv);
    QStyle* ours = QApplication::style();
    auto* proxy = dynamic_cast<QProxyStyle*>(ours);
    ASSERT_TRUE(proxy);
    // A second instance of the wrapped style, made by name, gives its icons without passing
    // through the proxy. The factory hands over ownership, hence the unique_ptr.
    std::unique_ptr<QStyle> own(QStyleFactory::create(proxy->baseStyle()->name()));
    ASSERT_TRUE(own);
    for (QStyle::StandardPixmap sp : {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        for (int size : {8, 16, 32}) {
            // Both images are brought to one size and format so that the comparison is about
            // pixels alone.
            const QImage a = ours->standardIcon(sp).pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
            const QImage b = own->standardIcon(sp).pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
            // Two null images would compare equal, so an icon missing on both sides has to be
            // caught first.
            ASSERT_FALSE(a.isNull()) << sp << " " << size;
            EXPECT_EQ(a, b) << sp << " " << size;
        }
    }
}
