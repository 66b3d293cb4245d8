#include "backends/qt/QtPlayerKeys.h"

#include <QTimer>
#include <cctype>

#include "backends/qt/QtWindow.h"
#include "base/Menus.h"

namespace kl {

bool MenuTakesKey(const MenuBar& bar, char key) {
    auto same = [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b)); };
    for (const auto& m : bar.menus())
        for (const auto& i : m->items())
            if (i->commandKey().size() == 1 && same(i->commandKey()[0], key)) return true;
    return false;
}

void FlashTitle(QtWindow& w, const QString& text) {
    // One timer per window, so that a second notice gets its full two seconds.
    auto* back = w.findChild<QTimer*>("kl-title-notice", Qt::FindDirectChildrenOnly);
    if (!back) {
        back = new QTimer(&w);
        back->setObjectName("kl-title-notice");
        back->setSingleShot(true);
        // setTitle shows the title as the game set it, in its plain form.
        QObject::connect(back, &QTimer::timeout, &w, [&w] { w.setTitle(w.title()); });
    }
    w.setWindowTitle(text);
    back->start(2000);
}

}  // namespace kl
