// The player's own icon is every window's icon, drawn whole from its SVG.
#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>

#include "backends/qt/QtPlatform.h"

TEST(PlayerIcon, TheWindowIconIsThePlayersSvgDrawnWhole) {
    int argc = 1;
    char name[5] = "test";
    char* argv[2] = {name, nullptr};
    kl::QtPlatform p(argc, argv);
    const QImage icon = QApplication::windowIcon().pixmap(64, 64).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(QGuiApplication::desktopFileName(), "kestrelite");
    // The cards stand inside the picture with a margin all round: no edge is cut.
    int drawn = 0;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) {
            const bool edge = x == 0 || y == 0 || x == icon.width() - 1 || y == icon.height() - 1;
            if (qAlpha(icon.pixel(x, y)) == 0) continue;
            ++drawn;
            EXPECT_FALSE(edge) << x << "," << y;
        }
    EXPECT_GT(drawn, 64 * 64 / 3);
}
