// A game in memory on the Qt platform (offscreen), like TestGame.
#pragma once

#include <memory>

#include "presentation/Game.h"
#include "formats/datafile/Records.h"
#include "backends/qt/QtPlatform.h"
#include "backends/qt/QtWindow.h"
#include "presentation/GameWindow.h"
#include "support/Variables.h"

namespace kl::test {

// Builds an opened, running game without a data file: settings first, then the window, then white
// cards with buttons in slots 1 to 8. The platform is declared before the game that refers to it,
// and both exist before the constructor's body runs. Tests reach the window, its Qt side and
// script variables through the accessors.
struct QtGame {
    explicit QtGame(int cards, int windowSize = 1) {
        game.settings.numcards = cards;
        game.settings.WindowSize = windowSize;
        game.settings.thegamename = "Qt Test";
        game.window = std::make_unique<GameWindow>(game);
        for (int i = 1; i <= cards; ++i) {
            auto c = std::make_shared<KLCard>();
            c->BGColor = Color::white();
            for (int b = 1; b <= 8; ++b) c->Buttons[size_t(b)] = std::make_shared<KLButton>();
            game.window->Cards.push_back(c);
        }
        game.window->Open();
        game.Running = true;
    }
    // The window was made from the game, so it goes first, while game and platform are still
    // alive.
    ~QtGame() { game.window.reset(); }
    int argc = 0;
    QtPlatform platform{argc, nullptr};
    Game game{platform};
    GameWindow& w() { return *game.window; }
    QtWindow& qt() { return platform.qtWindow(); }
    std::optional<double> num(const std::string& name) { return NumberVariable(w(), name); }
    std::optional<std::string> str(const std::string& name) { return TextVariable(w(), name); }
};

}  // namespace kl::test
