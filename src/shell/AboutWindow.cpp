/*
 * Measures the About text, turns that height into a layout by pure arithmetic, and shows the box
 * once its click handlers are set.
 */
#include "shell/AboutWindow.h"

#include "shell/Config.h"
#include "presentation/Game.h"
#include "base/Menus.h"
#include "platform/Platform.h"
#include "presentation/GameWindow.h"

namespace kl {

AboutLayout AboutBoxLayout(const std::string& text, int textHeight) {
    AboutLayout l;
    // Taken before the height is overwritten, since the shift below needs both; a text 40 high
    // gives 148, moving each control up 80 from the 228 design.
    const int designHeight = l.height;
    if (text.empty()) {
        l.height = 96;
    } else {
        l.text.height = textHeight;
        l.height = textHeight + 108;
        l.aboutText = text;
    }
    for (Rect* r : {&l.credit, &l.address, &l.link, &l.ok}) r->top = l.height - (designHeight - r->top);
    l.creditText = kCreditLine;
    l.addressText = config::kMakerWebAddress;
    return l;
}

void GameMethods::AboutWindow(Game& game, const std::string& text) {
    AboutBox& box = game.platform.aboutBox();
    Game* g = &game;
    box.setOnOk([g] {
        g->platform.aboutBox().close();
        // The window is tested at click time, as there may be none.
        if (g->window) g->window->win.bringToFront();
        g->platform.menuBar().refresh();
    });
    box.setOnAddressClicked([g] {
        g->platform.openURL(config::kMakerWebAddress);
        g->platform.aboutBox().close();
    });
    int h = text.empty() ? 0 : box.textHeight(text, 280);
    box.show(AboutBoxLayout(text, h));
}

}  // namespace kl
